/*
 * Waits until a displayer allows the advertisement, then requests it once. Each coroutine repeats
 * CanDisplayAd with a pause before every question and no limit on the tries. The app-open and
 * rewarded ones then await the outcome and log it.
 */
#include "ads/scene_behaviours.h"

namespace Zavrolen::Monetization::Ads {
namespace {

constexpr float appOpenPollSeconds = 0.5f;

const char* TextOf(bool result) {
    return result ? "True" : "False";
}

}  // namespace

void ShowAOAOnAdReady::Describe(Fields& fields) {
    fields.Inject(adsAOADisplayer);
    fields("placementName", placementName);
}

Task<> ShowAOAOnAdReady::ShowWhenReady() {
    // The wait comes first, so the earliest question is asked after 0.5 s.
    do {
        co_await WaitRealSeconds(appOpenPollSeconds);
    } while (!adsAOADisplayer->CanDisplayAd(placementName));
    const bool result = co_await adsAOADisplayer->DisplayAd(placementName);
    Log::Info("Result of AOA is {0}", TextOf(result));
}

void ShowOnStartDelayed::Describe(Fields& fields) {
    fields("showAdDelay", showAdDelay);
    fields("placementName", placementName);
    fields("delayRate", delayRate);
}

Task<> ShowOnStartDelayed::WaitUntilAllowed(Ref<IAdsDisplayer> displayer) {
    co_await WaitRealSeconds(showAdDelay);
    do {
        // With the defaults, the waits after the first 2 s are 1, 2, 3 and 4 s, so CanDisplayAd is
        // asked at about 3, 5, 8 and 12 s.
        co_await WaitRealSeconds(static_cast<float>(delayRate++));
    } while (!displayer->CanDisplayAd(placementName));
}

void ShowIVOnStartDelayed::Describe(Fields& fields) {
    ShowOnStartDelayed::Describe(fields);
    fields.Inject(adsIVDisplayer);
}

Task<> ShowIVOnStartDelayed::ShowWhenAllowed() {
    co_await WaitUntilAllowed(adsIVDisplayer);
    adsIVDisplayer->DisplayAd(placementName);
}

void ShowRVOnStartDelayed::Describe(Fields& fields) {
    ShowOnStartDelayed::Describe(fields);
    fields.Inject(adsRVDisplayer);
}

Task<> ShowRVOnStartDelayed::ShowWhenAllowed() {
    co_await WaitUntilAllowed(adsRVDisplayer);
    const bool result = co_await adsRVDisplayer->DisplayAd(placementName);
    Log::Info("Result of RV is {0}", TextOf(result));
}

}  // namespace Zavrolen::Monetization::Ads
