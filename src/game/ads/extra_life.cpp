/*
 * Runs the offer of a rewarded video as a popup whose life is its object's active state. Switching
 * the object on starts the countdown, and its end plays the video. A reward raises the success
 * event and hides the popup; the close button raises the cancel event instead. ShowPopup turns
 * whichever event comes into the result of one awaitable call.
 */
#include "game/ads/extra_life.h"

#include "ads/ads_contracts.h"
#include "engine/localization/localization.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "game/flow/persistence.h"
#include "game/liveops/remote_config_manager.h"

namespace Game {

void RI_Behaviour::Describe(Fields& fields) {
    fields("countdownKey", countdownKey);
    fields.Required("countdownText", countdownText);
    fields.Required("closeButton", closeButton);
    fields("useRewardedInterstitial", useRewardedInterstitial);
    fields.Inject(adsRVDisplayer);
}

void RI_Behaviour::OnEnable() {
    // Read at each showing, so it replaces the default of 5.
    countdown = RemoteConfigManager::instance->extraLife_WaitTime;
    OnShowAd();
    closeButton->clicked.Subscribe(this, &RI_Behaviour::Close);
    StartRoutine("CountDown", CountDown());
}

void RI_Behaviour::OnDisable() {
    closeButton->clicked.Unsubscribe(this);
    StopRoutine("CountDown");
}

Routine RI_Behaviour::CountDown() {
    // A value of 3 shows 3, 2 and 1 for a second each; zero or less goes straight to the ad.
    for (currentCountDown = countdown; currentCountDown > 0; --currentCountDown) {
        countdownText->SetText(Localization::Translate(countdownKey, std::to_string(currentCountDown)));
        co_await WaitSeconds(1);
    }
    // Neither task is awaited, so the ad does not depend on this routine, which OnDisable stops.
    if (useRewardedInterstitial) {
        ShowRewardedInterstitial();
    } else {
        ShowRewardedVideo();
    }
}

Task<> RI_Behaviour::Play(std::string placement) {
    // Without a reward the popup stays, and its close button ends the offer.
    if (!adsRVDisplayer->CanDisplayAd(placement)) co_return;
    if (!co_await adsRVDisplayer->DisplayAd(placement)) co_return;
    // The reward is announced before OnAdFinished hides the popup.
    OnAdRewarded();
    OnAdFinished();
}

void RI_Behaviour::OnAdRewarded() {
    OnAdSuccessEvent.Raise();
    OnAdRewardedCallback();
}

void RI_Behaviour::Close() {
    OnSkipAd();
    OnAdCanceledEvent.Raise();
    HideAd();
}

void RI_Behaviour::HideAd() {
    object().SetActive(false);
    OnHideAd();
}

void RI_AdsManager::Describe(Fields& fields) {
    fields.Required("extralifeRI", extralifeRI);
}

void RI_AdsManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

Task<bool> RI_AdsManager::ShowPopup(Ref<RI_Behaviour> popup) {
    const CompletionSource<bool> answer;
    const Object listener;  // The subscriptions end with it.
    popup->OnAdSuccessEvent.Subscribe(&listener, [answer] { answer.TrySetResult(true); });
    popup->OnAdCanceledEvent.Subscribe(&listener, [answer] { answer.TrySetResult(false); });
    // Switched on only after both subscriptions, so that no answer can come before someone
    // listens.
    popup->object().SetActive(true);
    co_return co_await answer.task();
}

}  // namespace Game
