/*
 * Handles the use of carried items on things in the world: card readers, nails in planks, and a
 * hatch. A press reaches the virtual InteractAction, which checks what the player carries and then
 * shows a toast or does the work. CompleteInteract leads to that same method, so each subclass
 * changes only InteractAction. Nails report to their plank, and the plank reports to
 * GamePlayController once its partner is down too.
 */
#include "game/world/use_puzle_item_action.h"

#include "engine/audio/audio.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/rigid_body.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_play_controller.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/puzles_manager.h"

namespace Game {

void UsePuzleItemAction::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields("tryInteractionMessage", tryInteractionMessage);
    fields("useItemName", useItemName);
    fields("actionName", actionName);
    fields("disableColliderOnUsed", disableColliderOnUsed);
}

void UsePuzleItemAction::InteractAction() {
    // Nothing changes on a failed try, so the player can come back with the item.
    if (!PlayerCarries(useItemName)) {
        ShowToast(tryInteractionMessage);
        return;
    }
    GamePlayController::instance->OnUsePuzleItem(actionName, false);
    Finish();
    if (canCompleteWithRV) GameUIManager::instance->completeInteractButton->SetActive(false);
    if (disableColliderOnUsed) object().Require<Collider>().SetEnabled(false);
}

void UsePuzleItemAction::CompleteInteract() {
    if (PlayerCarries(useItemName)) {
        InteractAction();
        return;
    }
    // The loan lives until this function returns, so it spans the InteractAction call, which
    // checks useItemName again.
    const ItemLoan loan(useItemName);
    loan.ReportTaken();
    InteractAction();
    CataloguedItem::CompleteInteract();
}

void CardReaderPuzleBehaviour::InteractAction() {
    constexpr float alarmRadius = 15;

    // The base handles both the right card and no card at all, with success or a toast. The right
    // card is tested first, so holding a wrong one as well does no harm.
    if (PlayerCarries(useItemName) || std::ranges::none_of(idCards, PlayerCarries)) {
        UsePuzleItemAction::InteractAction();
        return;
    }
    ShowToast("message_usecard_wrong");
    Audio::PlayAt("deny_access", transform());
    VeskBehaviour::ReportNoise(transform().position(), alarmRadius);
}

void WindowTableBehaviour::Describe(Fields& fields) {
    InteractableItem::Describe(fields);
    fields.Required("puzleName", puzleName);
    fields.Required("otherTable", otherTable);
    fields.Required("clavos", clavos);
}

void WindowTableBehaviour::RemoveClavo(Transform& nail) {
    // With two nails left, the first call leaves one and the second empties the list and drops the
    // plank. A nail that is not in the list makes no sound.
    if (removed) return;
    if (std::erase(clavos, &nail) > 0) Audio::PlayAt("remove_nail", nail.position());
    if (clavos.empty()) RemoveTable();
}

void WindowTableBehaviour::RemoveTable() {
    interactionAvailable = false;
    object().Require<RigidBody>().SetKinematic(false);
    // Set before the partner is asked. When the planks name each other, the first to fall finds
    // the other still up, and only the second reports the puzzle.
    removed = true;
    if (otherTable->removed) GamePlayController::instance->OnMakePuzleAction(puzleName, false);
}

void WindowTableBehaviour::OnCollisionEnter(const Collision& collision) {
    constexpr float audibleSpeed = 0.5f;
    if (removed && collision.speed > audibleSpeed) Audio::PlayAt("fall_wood", transform().position());
}

void ClavoBehaviour::Describe(Fields& fields) {
    UsePuzleItemAction::Describe(fields);
    fields.Required("table", table);
}

// Replaces the base action without calling it, so a nail reports no puzzle action of its own.
void ClavoBehaviour::InteractAction() {
    // In the plank its collider is generous, to be easy to aim at.
    constexpr Vec3 looseSize{0.02f};

    if (!PlayerCarries(useItemName)) {
        ShowToast(tryInteractionMessage);
        return;
    }
    Finish();
    // Shrunk before the body is released, so physics never moves the nail with the large box.
    object().Require<BoxCollider>().SetSize(looseSize);
    object().Require<RigidBody>().SetKinematic(false);
    table->RemoveClavo(transform());
}

void CompuertaBehaviour::Describe(Fields& fields) {
    UsePuzleItemAction::Describe(fields);
    fields("canBeOpened", canBeOpened);
    fields("navmesh", navmesh);
}

void CompuertaBehaviour::InteractAction() {
    // Tested before the item, so pushing needs nothing in hand. The oiling branch neither sets
    // canBeOpened nor calls Finish.
    if (canBeOpened) {
        // A second press within the 0.4 seconds would otherwise repeat the sound and the call.
        if (IsCallPending("OpenDelayed")) return;
        Audio::PlayAt("torque_compuerta", transform());
        CallLater("OpenDelayed", 0.4f, &CompuertaBehaviour::OpenDelayed);
    } else if (PlayerCarries(useItemName)) {
        Audio::PlayAt("use_oil", transform());
        GamePlayController::instance->OnUsePuzleItem(actionName, false);
    } else {
        ShowToast(tryInteractionMessage);
    }
}

void CompuertaBehaviour::OpenDelayed() {
    Open();
    // The thud comes 0.7 seconds after the press: 0.4 until the push, then 0.3 for the fall.
    CallLater("HitGround", 0.3f, &CompuertaBehaviour::HitGround);
}

void CompuertaBehaviour::Open() {
    constexpr Vec3 push{10, 0, 0};
    constexpr Vec3 twist{0, 0, -40};

    if (navmesh) navmesh->SetEnabled(false);
    RigidBody& body = object().Require<RigidBody>();
    // Must come before the push, since a kinematic body does not respond to forces.
    body.SetKinematic(false);
    body.AddForce(push);
    body.AddTorque(twist);
    Finish();
    PuzlesManager::instance->compuertaAbierta = true;
}

void CompuertaBehaviour::HitGround() {
    Audio::PlayAt("hit_compuerta", transform());
}

}  // namespace Game
