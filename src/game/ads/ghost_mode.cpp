/*
 * Supplies what an interruption of ghost mode shows. The popup turns its two buttons into one
 * awaited answer, and pauses the game while it is open. GhostCutscenes alternates between a reel
 * of hints and a reel of plain cut-scenes, passing over hints meant for other maps. The listener
 * on a cut-scene turns a timeline signal into a task, which tells the waiting code when to request
 * the ad.
 */
#include "game/ads/ghost_mode.h"

#include "ads/ads_contracts.h"
#include "engine/ui/controls.h"
#include "game/ads/ads_manager.h"
#include "game/flow/persistence.h"
#include "game/ui/windows.h"
#include "game/world/puzles_manager.h"

namespace Game {
namespace {

constexpr float availabilityPollSeconds = 1;

bool CheckCanShowHint(const Ref<SceneObject>& cutscene) {
    return cutscene->Require<HintCutscene>().CheckCanShowHint();
}

}  // namespace

void GhostModeAdsPopup::Describe(Fields& fields) {
    fields.Required("popup", popup);
    fields.Required("rewardedAdButton", rewardedAdButton);
    fields.Required("continueNormalModeButton", continueNormalModeButton);
    fields("adPlacementName", adPlacementName);
    fields.Inject(adsRVDisplayer);
}

void GhostModeAdsPopup::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

Task<bool> GhostModeAdsPopup::ShowAndWaitToContinue() {
    popup->SetActive(true);
    GameplayPauseController::instance->OnPaused(false);
    // Also marks the popup as open, which is what Dismiss checks. Both buttons complete this same
    // answer.
    const CompletionSource<bool> answer = answer_.emplace();
    rewardedAdButton->clicked.Subscribe(this, [this, answer] { Watch(answer); });
    continueNormalModeButton->clicked.Subscribe(this, [answer] { answer.TrySetResult(false); });

    const bool watched = co_await answer.task();
    // Reached only with an answer. Dismiss hides the popup itself, and the wait then ends
    // cancelled.
    Hide();
    co_return watched;
}

Task<> GhostModeAdsPopup::Watch(CompletionSource<bool> answer) {
    // With the default name and rate this gives "GHOSTMODE_RV_200".
    const std::string placement = fmt::format("{}_{}", adPlacementName, AdsManager::instance->ghostMode_RV_AdRate);
    // Without a reward the answer stays open and so does the popup, so the player can try again or
    // choose normal mode.
    if (co_await adsRVDisplayer->DisplayAd(placement)) answer.TrySetResult(true);
}

void GhostModeAdsPopup::Hide() {
    answer_.reset();
    rewardedAdButton->clicked.Unsubscribe(this);
    continueNormalModeButton->clicked.Unsubscribe(this);
    GameplayPauseController::instance->OnExitPause(false);
    popup->SetActive(false);
}

void GhostModeAdsPopup::Dismiss() {
    if (!answer_) return;
    // Copied first, because Hide empties answer_. The cancel comes last, so that the resumed wait
    // finds the popup closed and the pause over.
    const CompletionSource<bool> answer = *answer_;
    Hide();
    answer.Cancel();
}

void GhostCutscenes::Describe(Fields& fields) {
    fields.Required("ghostCutscenesObjects", ghostCutscenesObjects);
    fields.Expect(!ghostCutscenesObjects.empty(), "ghostCutscenesObjects", "at least one cut-scene");
    fields("hintCutscenesObjects", hintCutscenesObjects);
}

void GhostCutscenes::OnCreate() {
    KeepAcrossScenes(*this);
    ghostCutscenes = Reel(ghostCutscenesObjects);
    hintCutscenes = Reel(hintCutscenesObjects);
    // Holds pointers to the two members, so entries may be erased from a reel, but the reels
    // themselves must stay in place.
    cutscenes.assign({&hintCutscenes, &ghostCutscenes});
}

SceneObject& GhostCutscenes::GetNextGhostCutscene() {
    // Before the choice, because an empty hint reel has to leave the rotation before its turn can
    // come. The plain reel is never empty: Describe demands at least one entry.
    TryCleanHints();
    return FindNextCutsceneCanShow();
}

SceneObject& GhostCutscenes::FindNextCutsceneCanShow() {
    // Takes the turn even if the reel then has nothing to show. On a map without a hint, a hint
    // turn falls through to the plain reel and uses that turn too, so the next call starts with
    // the hints again.
    Reel& list = *cutscenes.Next();
    if (CheckIsGhost(list)) return *list.Next();
    if (const Ref<SceneObject> hint = list.Next(); CheckCanShowHint(hint)) return *hint;
    if (const Ref<SceneObject> hint = CheckCanShowAnyHint()) return *hint;
    return GetFromTheOtherList();
}

bool GhostCutscenes::CheckIsGhost(const Reel& list) const {
    return &list == &ghostCutscenes;
}

Ref<SceneObject> GhostCutscenes::CheckCanShowAnyHint() const {
    const auto any = std::ranges::find_if(hintCutscenes, CheckCanShowHint);
    return any != hintCutscenes.end() ? *any : nullptr;
}

SceneObject& GhostCutscenes::GetFromTheOtherList() {
    // Called only on a hint turn, when the reel that follows is the plain one.
    return *cutscenes.Next()->Next();
}

void GhostCutscenes::TryCleanHints() {
    TryRemoveNotAvailable();
    TryRemoveHintsEmpty();
}

void GhostCutscenes::TryRemoveNotAvailable() {
    // For good: the reel is filled only in OnCreate, so a hint made available again later does not
    // return.
    std::erase_if(hintCutscenes, [](const Ref<SceneObject>& hint) { return !hint->Require<HintCutscene>().available; });
}

void GhostCutscenes::TryRemoveHintsEmpty() {
    if (hintCutscenes.empty()) std::erase(cutscenes, &hintCutscenes);
}

void HintCutscene::Describe(Fields& fields) {
    fields("available", available);
    fields.Required("sceneToPlayHint", sceneToPlayHint);
}

void JacketPlaceOfTheRun::Describe(Fields& fields) {
    fields.Required("places", places);
    fields.Expect(!places.empty(), "places", "at least one place");
}

void JacketPlaceOfTheRun::OnEnable() {
    // Without a manager the first place is shown. An index outside the list hides them all.
    const int place = PuzlesManager::instance ? PuzlesManager::instance->idChaqueta : 0;
    for (int i = 0; i < std::ssize(places); ++i) places[i]->SetActive(i == place);
}

Task<> CutsceneAdEventListener::WaitForAd() {
    // Each wait gets a new source; a signal that comes before the first wait is dropped by ShowAd.
    co_await tcs.emplace().task();
}

void CutsceneAdEventListener::ShowAd() {
    if (tcs) tcs->TrySetResult(true);
}

void CutsceneAdEventListener::CancelListener() {
    if (tcs) tcs->Cancel();
}

bool CutsceneAdEventListener::OnAnimationEvent(std::string_view name) {
    if (name != "ShowAd") return false;
    ShowAd();
    return true;
}

void CheckVideoAvailableBehaviour::Describe(Fields& fields) {
    fields.Inject(adsManager);
}

Routine CheckVideoAvailableBehaviour::FollowAvailability() {
    while (true) {
        // The button can lag behind the real state by up to the poll's one second.
        object().Require<Button>().interactable = adsManager->IsRVLoaded();
        // In real time: the button may be on a popup that has stopped the game.
        co_await WaitRealSeconds(availabilityPollSeconds);
    }
}

}  // namespace Game
