/*
 * Carries out the interactions of the maps' machines and passes their results to the puzzle
 * system. Interact checks what the player carries or how the machine stands, then acts at once,
 * shows a message or, for the kinds with a hold, starts loading; InteractionAfterLoading checks
 * the item again and calls OnLoaded. CompleteInteract lets a rewarded video fuel the kart or start
 * the crane. The crane button, the levers and the ladder move by tweens, and switch
 * interactionAvailable off so that one press is not taken twice.
 */
#include "game/world/machines.h"

#include "engine/animation/tween.h"
#include "engine/render/model_renderer.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/gameplay_controller_cafeteria.h"
#include "game/maps/gameplay_controller_parque.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/kart_controller.h"
#include "game/world/puzle_actions.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_puzle_item_action.h"

namespace Game {
namespace {

/// The top of a bin's lid, above its base.
constexpr float binHeight = 0.72f;

// The current item must be a CombustibleBehaviour, as the cast is dereferenced at once; Interact
// tests PlayerCarries before things get here.
CombustibleBehaviour& CarriedCan() {
    return *PlayerController::instance->currentItem.As<CombustibleBehaviour>();
}

}  // namespace

void MachineBehaviour::Describe(Fields& fields) {
    LabelledItem::Describe(fields);
    fields("itemName", itemName);
    fields.Required("actionName", actionName);
    fields("tryInteractionMessage", tryInteractionMessage);
    fields("successMessage", successMessage);
    fields("neededItemName", neededItemName);
}

void MachineBehaviour::Initialize() {
    data = CopyKeysOf(itemName);
    // Without a record, or a sprite in it, iconSprite falls back to the default.
    if (data) icon = data->interactSprite;
    LabelledItem::Initialize();
}

Sprite MachineBehaviour::iconSprite() const {
    return icon ? icon : LabelledItem::iconSprite();
}

void HoldToLoadBehaviour::StartLoading() {
    if (GameUIManager::instance->loadingInteraction) return;
    Audio::PlayAt(loadingSound_, transform());
    GameUIManager::instance->StartLoadingAction();
}

bool HoldToLoadBehaviour::CanFinish() const {
    return neededItemName == PuzleItemName::NONE || PlayerCarries(neededItemName);
}

void HoldToLoadBehaviour::InteractionAfterLoading() {
    Audio::Stop(loadingSound_);
    // The item may have been put down since the loading began, and OnLoaded can depend on it.
    if (CanFinish()) OnLoaded();
}

void GasolineMachineBehaviour::Interact() {
    if (PlayerCarries(neededItemName)) {
        StartLoading();
    } else {
        ShowToast(tryInteractionMessage);
    }
}

void GasolineMachineBehaviour::OnLoaded() {
    Finish();
    CarriedCan().FillCombustible();
    ShowToast(successMessage);
    PuzlesManager::instance->OnCompletePuzle(actionName);
}

void KartInteractionBehaviour::Interact() {
    // The order matters: a fuelled kart needs no can, and CarriedCan may be asked for lleno only
    // once the player is known to carry one.
    if (KartController::instance->hasGasoline) {
        GamePlayController::instance->OnMakePuzleAction(actionName, false);
    } else if (!PlayerCarries(neededItemName)) {
        ShowToast(tryInteractionMessage);
    } else if (!CarriedCan().lleno) {
        ShowToast("message_petrolcanempty_info");
    } else {
        StartLoading();
    }
}

void KartInteractionBehaviour::OnLoaded() {
    Fuel();
    PlayerController::instance->DropItem();
}

void KartInteractionBehaviour::CompleteInteract() {
    if (KartController::instance->hasGasoline) return;
    if (PlayerCarries(neededItemName)) {
        Interact();
        return;
    }
    // With the can on loan, the hold and the test of lleno are passed over, and there is no
    // DropItem as in OnLoaded.
    const ItemLoan can(neededItemName);
    can.ReportTaken();
    Fuel();
    HoldToLoadBehaviour::CompleteInteract();
}

void KartInteractionBehaviour::Fuel() {
    GamePlayController::instance->OnUsePuzleItem(PuzleName::LOAD_KART, false);
    ShowToast(successMessage);
    PuzlesManager::instance->OnCompletePuzle(actionName);
}

void PapeleraBehaviour::OnLoaded() {
    // A bin is searched once, whether or not it holds the code.
    Finish();
    ShowToast(hasCode ? successMessage : tryInteractionMessage);
    if (!hasCode) return;

    const auto diner = GamePlayController::instance.As<GameplayControllerCafeteria>();
    // Handed over from the lid, which is where it goes back to should it be thrown out of reach: inside the bin no
    // hand could take it again.
    diner->cashRegisterCode->transform().SetPosition(transform().position() + Axis::up * binHeight);
    // Comes after the move, so the action finds the code on the lid: a bin at height 0.1 puts it
    // at 0.82.
    diner->OnMakePuzleAction(actionName, false);
}

void CajaRegistradoraBehaviour::Interact() {
    if (PlayerCarries(neededItemName)) {
        GamePlayController::instance->OnMakePuzleAction(actionName, false);
    } else {
        ShowToast(tryInteractionMessage);
    }
}

void GunMachineBehaviour::Describe(Fields& fields) {
    fields.Required("useCoinButton", useCoinButton);
    fields.Required("useMachineButton", useMachineButton);
    fields.Required("normalMaterial", normalMaterial);
    fields.Required("emissiveMaterial", emissiveMaterial);
}

void GunMachineBehaviour::OnUseCoin(bool /*completeOnInitialize*/) {
    // With SACAR_PISTOLA_MAQUINA already completed, the coin neither marks the machine as in use
    // nor starts the blinking.
    machineInUse = !PuzlesManager::instance->IsCompleted(PuzleName::SACAR_PISTOLA_MAQUINA);
    // A second routine would run beside the first, and the two would compete for the material.
    if (machineInUse && !blinking_.IsRunning()) blinking_ = StartRoutine(Blink());
    useCoinButton->Require<UsePuzleItemAction>().tryInteractionMessage = "machine_button_not_interesting";
}

void GunMachineBehaviour::OnUseMachine(bool /*completeOnInitialize*/) {
    // Stopped before the light goes out, as Blink has no end and would light it again.
    blinking_.Stop();
    LightButton(false);
    // Once the prize is out the button only says so: pressing it again must not deliver the prize again.
    InteractableItemButton& button = useMachineButton->Require<InteractableItemButton>();
    button.messageKey = "machine_button_not_interesting";
    button.neededPuzleCompleted = PuzleName::NONE;
    machineInUse = false;
}

Routine GunMachineBehaviour::Blink() {
    for (bool lit = false;; lit = !lit) {
        LightButton(lit);
        co_await WaitSeconds(1);
    }
}

void GunMachineBehaviour::LightButton(bool lit) {
    useMachineButton->Require<ModelRenderer>().material = lit ? emissiveMaterial : normalMaterial;
}

void InteractableGruaButton::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields("pressDistance", pressDistance);
}

void InteractableGruaButton::Initialize() {
    CataloguedItem::Initialize();
    // Both strokes of Press are measured from this resting height, so repeated presses cannot make
    // the button drift.
    yPosition = transform().localPosition().y;
}

Routine InteractableGruaButton::Press() {
    interactionAvailable = false;
    Tweens::Complete(transform());
    Audio::PlayAt("machine_button", transform());
    co_await Tweens::MoveLocalY(transform(), yPosition - pressDistance, 0.75f);
    // After a video the crane is already at work, whatever the levers say.
    const auto craneWorks = [] { return PuzlesManager::instance->IsCompleted(PuzleName::ACTIVAR_GRUA); };
    // The levers are read when the button reaches the bottom, 0.75 seconds into the press.
    if (!craneWorks()) GamePlayController::instance.As<GameplayControllerParque>()->CheckLeversPositions();
    co_await Tweens::MoveLocalY(transform(), yPosition, 0.25f);
    // Asked afresh, since the lever check may have set the crane to work in the meantime; the
    // button then stays out of use.
    interactionAvailable = !craneWorks();
}

void InteractableGruaButton::CompleteInteract() {
    // Has to precede Interact, so that the press finds the crane at work and skips the lever
    // check.
    GamePlayController::instance->OnMakePuzleAction(PuzleName::ACTIVAR_GRUA, false);
    CataloguedItem::CompleteInteract();
    Interact();
    ShowToast("crane_message_work", 8);
}

void LeverBehaviour::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields("activated", activated);
    fields("activatedRotation", activatedRotation);
    fields("notActivatedRotation", notActivatedRotation);
    fields("animationCurve", animationCurve);
}

void LeverBehaviour::Interact() {
    // Changes before the lever moves, so whoever reads activated during the half second of turning
    // gets the new position.
    activated = !activated;
    Audio::PlayAt("use_lever", transform());
    StartRoutine(Turn());
}

Routine LeverBehaviour::Turn() {
    constexpr float turnSeconds = 0.5f;

    // Out of the interaction ray's reach while it moves, so one press is one toggle.
    interactionAvailable = false;
    const Vec3 angles = activated ? activatedRotation : notActivatedRotation;
    co_await Tweens::RotateLocal(transform(), angles, turnSeconds).Eased(animationCurve);
    interactionAvailable = true;
}

void LeverPatternBoard::Describe(Fields& fields) {
    fields.Required("pulled", pulled);
    fields.Required("resting", resting);
    // OnStart indexes both lists from 0 to 2, so a shorter one would be read past its end.
    fields.Expect(pulled.size() == 3 && resting.size() == 3, "pulled", "three of each, one for each lever");
}

void LeverPatternBoard::OnStart() {
    const PuzlesManager& run = *PuzlesManager::instance;
    const bool wanted[] = {run.lever1, run.lever2, run.lever3};
    for (std::size_t lever = 0; lever < 3; ++lever) {
        // One object of each pair shows: a true lever1 shows pulled[0] and hides resting[0].
        pulled[lever]->SetActive(wanted[lever]);
        resting[lever]->SetActive(!wanted[lever]);
    }
}

void ShiftRota::Describe(Fields& fields) {
    fields.Required("names", names);
    fields.Expect(names.size() == idCards.size(), "names", "a name for each ID card");
}

void ShiftRota::OnStart() {
    const int tonight = IdCardIndex(PuzlesManager::instance->GetCardItemById());
    // An index outside the list would hide every name.
    for (int worker = 0; worker < static_cast<int>(names.size()); ++worker) names[worker]->SetActive(worker == tonight);
}

void MoveStairsAction::Describe(Fields& fields) {
    LabelledItem::Describe(fields);
    fields.Required("finalPosition", finalPosition);
    fields.Required("ladder", ladder);
    fields("itemName", itemName);
}

void MoveStairsAction::Initialize() {
    data = CopyKeysOf(itemName);
    LabelledItem::Initialize();
}

void MoveStairsAction::Interact() {
    constexpr float dragSeconds = 3;

    // Done first, as the drag takes 3 seconds and a second press would begin another.
    Finish();
    Audio::PlayAt("drag_wood", transform());
    // Only once it leans on the floor above: on the way there it leads nowhere, for the child or for Vesk.
    Tweens::Move(transform(), finalPosition->position(), dragSeconds).OnComplete([this] { ladder->SetActive(true); });
}

}  // namespace Game
