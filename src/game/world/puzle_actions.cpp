/*
 * Gives fixed objects their response when the player uses them. Some only show a toast, while
 * others report a puzzle action to GamePlayController. The button also asks PuzlesManager whether
 * an earlier puzzle is completed, so its result depends on progress made elsewhere. It is the only
 * one here that spreads its work over time, as a routine.
 */
#include "game/world/puzle_actions.h"

#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/game_play_controller.h"
#include "game/player/player_controller.h"
#include "game/world/puzles_manager.h"

namespace Game {

void UsePuzleAction::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields.Required("actionName", actionName);
    fields("canInteractMultipleTimes", canInteractMultipleTimes);
}

void UsePuzleAction::Interact() {
    GamePlayController::instance->OnMakePuzleAction(actionName, false);
    if (!canInteractMultipleTimes) Finish();
}

void InteractableItemMessage::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields.Required("messageKey", messageKey);
}

void InteractableItemMessage::Interact() {
    ShowToast(messageKey, 8);
}

void InteractableItemButton::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields("messageKey", messageKey);
    fields("pressDistance", pressDistance);
    fields("neededPuzleCompleted", neededPuzleCompleted);
    fields("completePuzleOnPress", completePuzleOnPress);
}

void InteractableItemButton::Initialize() {
    CataloguedItem::Initialize();
    defaultZ = transform().localPosition().z;
}

// Both moves aim at values worked out from defaultZ, not from the current position, so repeated
// presses do not drift: with defaultZ 0.5 and pressDistance 0.1 it goes to 0.4 and back to 0.5.
Routine InteractableItemButton::Press() {
    interactionAvailable = false;
    Audio::PlayAt("machine_button", transform());
    co_await Tweens::MoveLocalZ(transform(), defaultZ - pressDistance, 0.45f);
    co_await Tweens::MoveLocalZ(transform(), defaultZ, 0.2f);
    interactionAvailable = true;

    // Asked after the 0.65 seconds of travel, so a puzzle completed meanwhile still counts.
    if (PuzlesManager::instance->IsCompleted(neededPuzleCompleted)) {
        GamePlayController::instance->OnMakePuzleAction(completePuzleOnPress, false);
    } else {
        ShowToast(messageKey, 6);
    }
}

void BlenderBehaviour::OnStart() {
    nameKey = "vesk_items";
    interactionKey = "look";
}

void BlenderBehaviour::Interact() {
    ShowToast("message_startroom_completed_01");
}

void CageBehaviour::OnStart() {
    nameKey = "padlock";
    interactionKey = "interact";
}

void CageBehaviour::Interact() {
    // Carrying the item changes only the text; neither case finishes the padlock.
    ShowToast(PlayerCarries(PuzleItemName::LLAVES_REPUESTO) ? "message_cage_padlock_warning" : "message_cage");
}

void ExtractionRoomNote::Interact() {
    object().Require<RigidBody>().SetKinematic(false);
    Finish();
}

}  // namespace Game
