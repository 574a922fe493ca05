/*
 * Runs the loop that interrupts a ghost mode run. GhostModeAds waits out the rate, polls
 * CanInterrupt and awaits Interrupt, which darkens the screen, takes the controls and hands over
 * to the popup or the cut-scene. Both finish through EndInterruption, which also serves the
 * outside exits: leaving the scene and stopping ghost mode. The optional interruption_ says
 * whether there is anything to undo, and its token stops the steps still waiting.
 */
#include "game/ads/ads_manager.h"

#include "ads/ads_contracts.h"
#include "engine/animation/timeline_player.h"
#include "framework/utils/time_adapter.h"
#include "game/ads/ghost_mode.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/persistence.h"
#include "game/flow/transition_manager.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/select_map_window_controller.h"

namespace Game {
namespace {

using Seconds = ITimeAdapter::TimeSpan;

constexpr char ghostPlacement[] = "GHOST_MODE";

/// An interruption starts this much before its time, which the fade then takes up.
constexpr Seconds lead{3};
constexpr Seconds retryWait{2.5f};
constexpr float fadeOutSeconds = 1.25f;
constexpr Seconds darkBefore{2};
constexpr float fadeSeconds = 1;
constexpr float cutsceneTailSeconds = 1.2f;
// Also counted from the start of its fade: 1 second of fading, then half a second of darkness in
// which the cut-scene is switched off.
constexpr Seconds darkAfter{1.5f};

}  // namespace

void AdsManager::Describe(Fields& fields) {
    fields("ghostMode_IV_AdRate", ghostMode_IV_AdRate);
    fields("ghostMode_RV_AdRate", ghostMode_RV_AdRate);
    fields("ghostModeAdType", ghostModeAdType);
    fields.Inject(adsIVDisplayer);
    fields.Inject(timeAdapter);
}

void AdsManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

Task<bool> AdsManager::ShowAd_IV(std::string placementName) {
    // The ghost cut-scene comes here seconds after CanInterrupt has asked the same question, so
    // the answer may have changed; the cut-scene then goes on without an interstitial.
    if (!adsIVDisplayer->CanDisplayAd(placementName)) co_return false;
    co_return co_await adsIVDisplayer->DisplayAd(placementName);
}

void AdsManager::OnStartGhostMode() {
    // Starting twice replaces the earlier loop, subscription and countdown instead of doubling
    // them.
    OnStopGhostModeAds();
    running = true;
    TransitionManager::instance->leavingScene.Subscribe(this, [this] { EndInterruption(true); });
    // A fresh source, because the one just cancelled would end the new loop at its first check.
    loop_ = {};
    GhostModeAds(loop_.token());

    const bool paidByVideo = ghostModeAdType == GhostModeAdType::RV;
    if (paidByVideo) StartCountdown();
    GameUIManager::instance->EnableGhostTimer(paidByVideo);
}

void AdsManager::OnStopGhostModeAds() {
    // Cleared before the cancellations, so that an Interrupt resumed by them does not start the
    // countdown again.
    running = false;
    loop_.Cancel();
    EndInterruption(false);
    TransitionManager::instance->leavingScene.Unsubscribe(this);
    GameUIManager::instance->EnableGhostTimer(false);
    StopRoutine("CountdownRoutine");
}

Task<> AdsManager::GhostModeAds(CancellationToken loop) {
    while (!loop.IsCancelled()) {
        // Read anew each round, so a changed type or rate counts from the next wait on. At the
        // default 100 that wait is 97 seconds.
        const int rate = ghostModeAdType == GhostModeAdType::RV ? ghostMode_RV_AdRate : ghostMode_IV_AdRate;
        co_await timeAdapter->Delay(Seconds(static_cast<float>(rate)) - lead, loop);
        while (!CanInterrupt()) co_await timeAdapter->Delay(retryWait, loop);
        // Awaited, so the next wait begins only when this interruption is over.
        co_await Interrupt();
    }
}

bool AdsManager::CanInterrupt() {
    // Not while a window stops the game: the veil would freeze over it and take every press. The displayer comes
    // last, because it counts each refusal.
    return running && !GameManager::instance->travelling && !GameUIManager::instance->cutSceneEnabled &&
           !GameManager::instance->gameCompleted && !TransitionManager::instance->loading && Time::Scale() > 0 &&
           adsIVDisplayer->CanDisplayAd(ghostPlacement);
}

Task<> AdsManager::Interrupt() {
    // A copy, so that a type set during the fade cannot switch the interruption halfway.
    // SetGhostModeType casts any number, and one that names no type leaves the round without
    // effect.
    const GhostModeAdType type = ghostModeAdType;
    if (type != GhostModeAdType::IV && type != GhostModeAdType::RV) co_return;

    const CancellationToken token = interruption_.emplace().token();
    try {
        TransitionManager::instance->SimpleFadeOut(fadeOutSeconds);
        // Through the level controller, which also gives the player back the controls, to be taken here.
        if (SelectMapWindowController::instance->window->activeSelf()) {
            GamePlayController::instance->OnCloseMapSelectionUI();
        }
        TakeControls();
        co_await timeAdapter->Delay(darkBefore, token);
        co_await (type == GhostModeAdType::RV ? AskToContinue(token) : PlayCutscene(token));
    } catch (const OperationCancelled&) {
        // Reached with running still true when the scene was left during the interruption: the
        // loop begins a new wait, and the visible countdown starts again with it.
        if (running && type == GhostModeAdType::RV) StartCountdown();
    }
}

Task<> AdsManager::AskToContinue(CancellationToken token) {
    const bool watched = co_await GhostModeAdsPopup::instance->ShowAndWaitToContinue();
    // An interruption that ended while the answer was on its way must not change the game mode or
    // the countdown any more.
    token.ThrowIfCancelled();
    // The popup has hidden itself by now, so this brings back the picture and the controls for
    // either answer.
    EndInterruption(false);
    if (watched) {
        StartCountdown();
        co_return;
    }
    // Set before UpdateGameMode, which copies the mode from here. Stopping the ads then cancels
    // the loop that is awaiting this very task.
    GameManager::instance->selectedGameMode = GameMode::NORMAL;
    if (VeskBehaviour::instance) VeskBehaviour::instance->UpdateGameMode();
    OnStopGhostModeAds();
}

Task<> AdsManager::PlayCutscene(CancellationToken token) {
    TransitionManager& screen = *TransitionManager::instance;
    screen.SimpleFadeIn(fadeSeconds);
    if (!_ghostCutscenes) _ghostCutscenes = Scenes::Find<GhostCutscenes>(Search::All);
    // Remembered in the member too, so that EndInterruption can switch it off from any point.
    const Ref<SceneObject> cutscene = playingCutscene_ = _ghostCutscenes->GetNextGhostCutscene();
    const Ref<TimelinePlayer> timeline = cutscene->Require<TimelinePlayer>();
    GameUIManager::instance->OnEnterCutscene(true);
    cutscene->SetActive(true);
    timeline->Play();

    const Task<> cue = cutscene->Require<CutsceneAdEventListener>().WaitForAd();
    // Waits on the token as well as the cue, so that a cancelled interruption does not hang on a
    // signal that never comes.
    co_await WaitUntil([cue] { return cue.IsDone(); }, token);
    if (!cue.IsCancelled()) co_await ShowAd_IV(ghostPlacement);
    // Measured after the ad request: with a timeline of 10 seconds standing at 6, 2.8 seconds
    // remain before the closing fade.
    co_await timeAdapter->Delay(Seconds(timeline->duration() - timeline->time() - cutsceneTailSeconds), token);

    screen.SimpleFadeOut(fadeSeconds);
    co_await timeAdapter->Delay(darkAfter, token);
    EndInterruption(false);
    co_await timeAdapter->Yield();
}

void AdsManager::EndInterruption(bool leavingMap) {
    if (!interruption_) return;
    // Emptied before the cancel, so that a nested call from code it resumes returns at once
    // instead of undoing everything twice.
    std::exchange(interruption_, std::nullopt)->Cancel();
    if (GhostModeAdsPopup::instance) GhostModeAdsPopup::instance->Dismiss();

    if (const Ref<SceneObject> cutscene = std::exchange(playingCutscene_, nullptr)) {
        cutscene->Require<CutsceneAdEventListener>().CancelListener();
        cutscene->SetActive(false);
        GameUIManager::instance->OnExitCinematic(true);
        if (leavingMap) GameUIManager::instance->HideGameUI();
    }
    // Otherwise the fade to the next scene takes the screen over, and the next map gives the controls.
    if (!leavingMap) {
        TransitionManager::instance->SimpleFadeIn(fadeSeconds);
        GiveControlsBack();
    }
    // Cleared on both paths, so that no flag outlives the interruption that set it.
    tookMove_ = tookLook_ = false;
}

void AdsManager::TakeControls() {
    PlayerController& child = *PlayerController::instance;
    // The old value is the record: true becomes false and is given back later, while false stays
    // false and is left alone. A second call before EndInterruption would record false and lose
    // the claim.
    tookMove_ = std::exchange(child.canMove, false);
    // A kart would keep the pedal that it had.
    if (child.onCar) child.StopCar();
    tookLook_ = std::exchange(SimpleSmoothMouseLook::instance->canLook, false);
}

void AdsManager::GiveControlsBack() {
    if (tookMove_) PlayerController::instance->canMove = true;
    if (tookLook_) SimpleSmoothMouseLook::instance->canLook = true;
}

void AdsManager::StartCountdown() {
    StopRoutine("CountdownRoutine");
    StartRoutine("CountdownRoutine", CountdownRoutine(ghostMode_RV_AdRate));
}

Routine AdsManager::CountdownRoutine(int totalSeconds) {
    const double start = Time::Now();
    while (Time::Now() - start < totalSeconds) {
        // Cut down to whole seconds: with 200 in total and 74.5 gone, 125 are left, shown as 2 and
        // 5.
        const int left = static_cast<int>(totalSeconds - (Time::Now() - start));
        GameUIManager::instance->SetTimerValue(left / 60, left % 60);
        co_await NextFrame();
    }
    // Also covers a total of zero or less, for which the loop never runs.
    GameUIManager::instance->SetTimerValue(0, 0);
}

}  // namespace Game
