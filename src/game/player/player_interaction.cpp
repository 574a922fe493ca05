/*
 * Finds what the player is aiming at, keeps the HUD prompt in step with it, and turns keyboard and
 * mouse presses into the actions of the HUD buttons. In an update CheckInteraction casts the ray
 * and sets hasInteraction and the current item, then UpdateInteraction compares that item with the
 * one the prompt was built for. The prompt is rebuilt when the target changes, its button is off,
 * or it was marked stale. Whatever takes the target away also cancels a hold in progress, through
 * CancelLoading.
 */
#include "game/player/player_interaction.h"

#include <fmt/chrono.h>

#include "ads/ads_contracts.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/storage/files.h"
#include "game/maps/gameplay_controller_almacen.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/machines.h"

namespace Game {
namespace {

/// A trigger box is there only to be aimed at. Once its interaction is not on offer it lets the ray by, or a used-up
/// box would hide whatever else is offered in the same place.
bool StopsTheRay(const Collider& collider) {
    if (!collider.isTrigger()) return true;
    const InteractableItem* item = collider.object().Get<InteractableItem>();
    // A trigger that carries no interactable item still stops the ray.
    return !item || item->interactionAvailable;
}

}  // namespace

void PlayerInteraction::Describe(Fields& fields) {
    fields("canInteract", canInteract);
    fields("interactionDistance", interactionDistance);
    fields("interactionCheckDistance", interactionCheckDistance);
    fields("interactionLayers", interactionLayers);
    fields("debugInteraction", debugInteraction);
    fields.Inject(adsManager);
}

void PlayerInteraction::OnCreate() {
    instance = this;
    // Aiming starts from the look rig of the PlayerController, which must sit on the same object.
    interactionOrigin = object().Require<PlayerController>().mainCam;
}

void PlayerInteraction::OnStart() {
    UpdateCursorByInputMode();
}

void PlayerInteraction::UpdateCursorByInputMode() const {
    Input::SetCursorLocked(!object().Require<PlayerController>().mobileInput);
}

void PlayerInteraction::OnUpdate() {
    if (canInteract) CheckInteraction();
    // Runs even when canInteract is off. The ray is then not cast and hasInteraction keeps its old
    // value, so UpdateInteraction tests canInteract itself and clears the prompt.
    UpdateInteraction();
    if (debugInteraction) DebugInteraction();
}

void PlayerInteraction::OnDisable() {
    hasInteraction = false;
}

std::optional<RayHit> PlayerInteraction::Aim(Vec3 origin, Vec3 direction, float distance) const {
    return Physics::Raycast(origin, direction, distance, interactionLayers, Triggers::Include, StopsTheRay);
}

void PlayerInteraction::CheckInteraction() {
    lastInteractionHit = Aim(interactionOrigin->position(), interactionOrigin->forward(), interactionCheckDistance);
    lastHitPosition = lastInteractionHit ? lastInteractionHit->point : Vec3(0);

    // The ray reaches further than the hand. With 10 and 1.5, a hit at 3 is kept in
    // lastInteractionHit and lastHitPosition but offers nothing.
    const bool inReach = lastInteractionHit && lastInteractionHit->distance < interactionDistance;
    InteractableItem* target = inReach ? lastInteractionHit->collider->object().Get<InteractableItem>() : nullptr;
    hasInteraction = target && target->interactionAvailable;
    // Keeps the previous item when nothing is on offer, so hasInteraction has to be read along
    // with it.
    if (hasInteraction) currentInteractionItem = target;
}

void PlayerInteraction::UpdateInteraction() {
    GameUIManager& hud = *GameUIManager::instance;
    // Nothing is finished by holding on while a cut-scene hides the HUD, which the player cannot see or let go of.
    if (!hasInteraction || !canInteract || !hud.gameUIContent->activeSelf()) {
        CancelLoading();
        hud.SetInteractableText("");
        hud.DisableInteractButton();
        return;
    }

    const auto machine = lastInteractionItem.As<HoldToLoadBehaviour>();
    // A machine can lose its ability to finish in the middle of a hold. Cancelling marks the
    // prompt stale, so the test below lets it be rebuilt in the same frame.
    if (machine && !machine->CanFinish()) CancelLoading();

    // The button is part of the test because it is disabled when the target is lost; aiming at the
    // same item again must bring the prompt back.
    if (currentInteractionItem == lastInteractionItem && hud.interactButton->activeSelf() && !promptIsStale_) return;
    // Has to come before ShowPrompt, which overwrites lastInteractionItem: the cancel must reach
    // the machine that was being held, not the new target.
    CancelLoading();
    ShowPrompt();
}

void PlayerInteraction::ShowPrompt() {
    GameUIManager& hud = *GameUIManager::instance;
    const InteractableItem& target = *currentInteractionItem;
    lastInteractionItem = currentInteractionItem;
    promptIsStale_ = false;

    // Asked when the prompt is built, so an RV that loads later shows its button at the next
    // rebuild.
    hud.completeInteractButton->SetActive(target.canCompleteWithRV && adsManager->IsRVLoaded());
    hud.SetInteractableText(target.localizedName());
    hud.EnableInteractButton(target.localizedInteractionName());
    hud.SetInteractableSprite(target.iconSprite());
}

void PlayerInteraction::CancelLoading() {
    GameUIManager& hud = *GameUIManager::instance;
    // With no hold in progress nothing happens, so callers need not check first and the prompt is
    // not marked stale each frame.
    if (!hud.loadingInteraction) return;
    if (const auto machine = lastInteractionItem.As<HoldToLoadBehaviour>()) machine->InteractActionCancelled();
    hud.StopLoadingAction();
    RefreshPrompt();
}

void PlayerInteraction::OnActionLoaded() {
    if (const auto machine = currentInteractionItem.As<HoldToLoadBehaviour>()) machine->InteractionAfterLoading();
    // Finishing may have changed what the item offers, while the target stays the same and would
    // not cause a rebuild by itself.
    RefreshPrompt();
}

void PlayerInteraction::DebugInteraction() {
    // Casts without the interaction layers and the StopsTheRay filter, so it can name a different
    // object than the one on offer.
    const auto hit = Physics::Raycast(interactionOrigin->position(), interactionOrigin->forward(), interactionDistance);
    testInteractionLog = hit ? hit->collider->object().name : "";
}

void PlayerInteraction::PCInput() {
    PlayerController& player = object().Require<PlayerController>();
    // Stands before the checks below, so input can be switched back from mobile mode and also when
    // there is no level.
    if (Input::WasPressed(Key::F1)) {
        player.mobileInput = !player.mobileInput;
        UpdateCursorByInputMode();
    }

    const Ref<GamePlayController> level = GamePlayController::instance;
    if (!level || !level->controller || player.mobileInput) return;

    const GameUIManager& hud = *GameUIManager::instance;
    const auto pressed = [](auto key, const Ref<SceneObject>& button) {
        return Input::WasPressed(key) && button->active();
    };

    if (Input::WasPressed(Key::Space)) Log::Info("click space");
    // The cast is used untested, so onCar may be set only in a level of this type.
    if (pressed(Key::Space, hud.leaveCarButton) && player.onCar) level.As<GameplayControllerAlmacen>()->OnLeaveKart();
    if (pressed(Key::E, hud.hideButton)) level->OnClickHide();
    // Both actions share R. Shooting comes first, and recharging gets the key when the shoot
    // button is not showing.
    if (pressed(Key::R, hud.shootButton)) {
        level->ShootTirachinas();
    } else if (pressed(Key::R, hud.rechargeWeaponVideoButton)) {
        level->OnClickRechargeWeapon();
    }
    if (pressed(Key::Q, hud.crawlButton)) level->OnClickCrawl();
    if (pressed(MouseButton::Right, hud.dropButton)) level->OnClickDrop();
    if (pressed(MouseButton::Left, hud.interactButton)) level->OnClickInteract();
    if (Input::WasReleased(Key::P)) Capture();
}

void PlayerInteraction::Capture() const {
    // The offset is added first and gmtime adds none of its own, so the name carries local time:
    // 14:00 UTC with an offset of two hours is written as 16-00-00. Two captures within one second
    // get the same name.
    const std::tm local = fmt::gmtime(std::chrono::system_clock::to_time_t(Time::UtcNow() + Time::UtcOffset()));
    const auto path = DataFolder() / fmt::format("hollowpine_{:%m-%d-%Y_%H-%M-%S}.png", local);
    Graphics::SaveScreenshot(path);
    Log::Info("Foto guardada en {}", path.string());
}

}  // namespace Game
