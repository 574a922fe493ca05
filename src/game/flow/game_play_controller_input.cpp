/*
 * Turns presses on the in-game buttons into actions on the player, the aimed-at item or the pause
 * controller, and plays the scripted camera moves of animation actions. Finishing an interaction
 * and recharging a weapon go through a video ad first, so they are coroutines: they look up the
 * item or weapon again after the video, as it may have changed meanwhile. An animation action
 * takes control from the player, carries the camera along a clip and gives control back at the
 * end.
 */
#include "ads/ads_contracts.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/transition_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/items/weapons.h"
#include "game/maps/gameplay_controller_neighborhood.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"
#include "game/ui/windows.h"
#include "game/world/use_animation_action.h"

namespace Game {
namespace {

using Zavrolen::Monetization::Ads::AdCachePlacementInfo;

constexpr float backToMenuFadeSeconds = 0.5f;
constexpr float toStartPointSeconds = 0.25f;
// As long as an advertisement has to open once it is asked for.
constexpr float videoWaitSeconds = 10;
constexpr float laterMessageSeconds = 4;

// Null when there is no ray or it rests on nothing, so callers test the result before use.
Ref<InteractableItem> InteractionTarget() {
    const Ref<PlayerInteraction> ray = PlayerInteraction::instance;
    return ray && ray->hasInteraction ? ray->currentInteractionItem : nullptr;
}

// Null when the hands are empty or hold something other than a weapon. A PlayerController must
// exist, as it is read without a test.
Ref<WeaponBehaviour> CarriedWeapon() {
    const Ref<PlayerController> player = PlayerController::instance;
    return player->carryingItem ? player->currentItem.As<WeaponBehaviour>() : nullptr;
}

// Shifts the letters a to z alone: 'd' (100) becomes 'D' (68). Any other byte, such as those of an
// accented letter in UTF-8, passes unchanged.
std::string UpperCase(std::string text) {
    for (char& letter : text) {
        if (letter >= 'a' && letter <= 'z') letter += 'A' - 'a';
    }
    return text;
}

}  // namespace

void GamePlayController::OnClickInteract() {
    if (const auto target = InteractionTarget()) target->Interact();
}

Task<> GamePlayController::OnClickCompleteInteract() {
    AdCachePlacementInfo video{.placementName = "COMPLETE_INTERACTION"};
    if (!adsRVDisplayer->CanDisplayAd(video.placementName)) co_return;
    if (const auto target = InteractionTarget()) video.info = UpperCase(target->interactionName);

    if (!co_await adsRVDisplayer->DisplayAd(video)) co_return;
    // Asked again rather than kept from before the video, since the ray may rest on another item
    // by now, or on none.
    if (const auto target = InteractionTarget()) target->CompleteInteract();
}

void GamePlayController::OnClickCrawl() {
    controller->SwitchStandUp();
    GameUIManager::instance->UpdateStandupSprite();
}

void GamePlayController::OnClickDrop() {
    controller->DropItem();
}

Task<> GamePlayController::OnClickRechargeWeapon() {
    AdCachePlacementInfo video{.placementName = "RECHARGE_WEAPON"};
    // A press whose wait is refused or runs out ends here, so the recharge without a video below
    // is reached only when none is loading.
    if (adsManager->IsRVLoading() && !co_await WaitForTheVideo()) co_return;
    if (!adsRVDisplayer->CanDisplayAd(video.placementName)) {
        // No video can be had, as on a phone offline. Only a shot opens the garage's shutter, and a run is never to be
        // lost for want of one.
        if (const auto weapon = CarriedWeapon()) weapon->OnRechargeWithoutVideo();
        co_return;
    }
    if (const auto weapon = CarriedWeapon()) {
        video.info = weapon.As<TirachinasBehaviour>() ? "TIRACHINAS" : "PISTOLAPINTURA";
    }

    if (!co_await adsRVDisplayer->DisplayAd(video)) co_return;
    if (const auto weapon = CarriedWeapon()) weapon->OnRechargeWithVideo();
}

/// A press while the video is still loading is answered at once, and the video follows when it comes. False when it
/// did not come in time, or the button went meanwhile: a dropped weapon, a hiding place, a window or a cut-scene.
Task<bool> GamePlayController::WaitForTheVideo() {
    // The exchange sets the flag and returns its old value: the first press reads false and goes
    // on, a second during the wait reads true and leaves without a new message.
    if (std::exchange(waitingForVideo_, true)) co_return false;
    MessagesManager& toast = *MessagesManager::instance;
    toast.ShowLocalizedMessage("message_video_coming", videoWaitSeconds);
    // Taken from the real clock: a press at 100 s gives up at 110 s.
    const double giveUpAt = Time::RealNow() + videoWaitSeconds;
    const auto pressable = [] {
        return GameUIManager::instance->rechargeWeaponVideoButton->active() && Time::Scale() > 0;
    };
    co_await WaitUntil([&] { return !adsManager->IsRVLoading() || !pressable() || Time::RealNow() >= giveUpAt; });
    // Cleared before either way out below, or later presses would be refused for good.
    waitingForVideo_ = false;

    // With the button still pressable and the video still loading, only the time limit can have
    // ended the wait.
    if (pressable() && adsManager->IsRVLoading()) {
        toast.ShowLocalizedMessage("message_video_later", laterMessageSeconds);
        co_return false;
    }
    // Either the video is ready or the button has gone. The waiting message goes in both cases,
    // and pressable() tells them apart for the caller.
    toast.HideMessage();
    co_return pressable();
}

void GamePlayController::ShootTirachinas() {
    controller->Shoot();
}

// One button serves for entering and leaving. During an attack it can only leave: the press ends
// inside the branch below even when the player is not hidden.
void GamePlayController::OnClickHide() {
    const Ref<HiddingPlaceBehaviour> place = controller->currentHiddingPlace;
    if (!place) return;

    const bool attacked = VeskBehaviour::instance && VeskBehaviour::instance->state == VeskState::ATTACK;
    if (controller->isHidden || attacked) {
        if (!place->isHiddenHere) return;
        TutorialController::EndIfAt(TutorialStepName::UNHIDE);
        place->OnExitHide();
        return;
    }

    place->OnHide();
    // The cast gives null on other controllers, so the fall animation is limited to this one and
    // to its HIDE step.
    auto* firstMap = dynamic_cast<GameplayControllerNeighborhood*>(this);
    if (firstMap && TutorialController::IsAtStep(TutorialStepName::HIDE)) firstMap->PlayFallMapAnimation();
}

void GamePlayController::OnClickPauseButton() {
    GameplayPauseController::instance->OnPaused(true);
}

void GamePlayController::OnBackToMenuFromPause() {
    GameplayPauseController::instance->BackToMenu();
    GameplayEndByPlayer();
    TransitionManager::instance->FadeOut(BuildIndex::menu, backToMenuFadeSeconds);
}

void GamePlayController::OnDoAnimationAction(UseAnimationAction& anim, const AnimationActionData& data) {
    Log::Info("OnDoAnimationAction");
    StartRoutine(DoAnimationAction(anim, data));
}

// Both parameters are held by value because the routine outlives the call that starts it;
// references could dangle after the first co_await.
Routine GamePlayController::DoAnimationAction(Ref<UseAnimationAction> animationAction, AnimationActionData data) {
    animationAction->OnStartAnimation();
    SetPlayerInControl(false);
    controller->controller->SetEnabled(false);
    GameUIManager::instance->OnStartInGameCutscene(false);

    Trace("Tween player camara to start point = " + data.startPoint->object().name);
    co_await TweenToTransform(playerCamera, data.startPoint, toStartPointSeconds);
    co_await MakeAnimationTransition(data);
    // The end point marks the eyes, so the player is placed lower by the eye height: with 1.6
    // between eyes and feet, an end point at height 2 gives 0.4. The inner controller stays
    // disabled until a frame after this move.
    controller->PlaceAt(data.endPoint->position() - Axis::up * controller->distanceBetweenEyesAndFeet);
    co_await NextFrame();

    gameCamera->OnEndAnimationAction(*data.endPoint);
    SetPlayerInControl(true);
    controller->controller->SetEnabled(true);
    GameUIManager::instance->OnExitCinematic(true);
    animationAction->OnEndAnimation();
}

// Hangs the camera under the action's parent for the length of the clip. Afterwards the camera has
// no parent, whatever it hung under before.
Routine GamePlayController::MakeAnimationTransition(AnimationActionData data) {
    Trace("Play animation transition of camera :" + data.actionAnimation->resourceName);
    const Ref<ClipPlayer> clips = playerCamera->object().Require<ClipPlayer>();
    clips->object().SetParent(&data.parent->object());
    clips->Play(data.actionAnimation);
    co_await WaitSeconds(data.actionAnimation->length);
    clips->Stop();
    clips->object().SetParent(nullptr);
}

// Reads the target's position and angles once, at the call, so a target that moves later is not
// followed.
Routine GamePlayController::TweenToTransform(Ref<Transform> moved, Ref<Transform> target, float duration) {
    return TweenToTransform(moved, target->position(), target->euler(), duration);
}

// Both tweens start together and last equally long, so waiting for the rotation covers the move as
// well.
Routine GamePlayController::TweenToTransform(Ref<Transform> moved, Vec3 position, Vec3 euler, float duration) {
    Tweens::Move(*moved, position, duration);
    co_await Tweens::Rotate(*moved, euler, duration);
}

}  // namespace Game
