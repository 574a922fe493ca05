/*
 * Connects the advertising rules to the ad-mediation SDK. After a short delay the initialiser
 * starts the SDK; on success each bridge subscribes to its format's events through Relay, then
 * loads the first advertisement. A displayer stores the placement record in its bridge, announces
 * the display and asks the SDK to show; the answers come back as the bridge's own events, which
 * the manager and the waiting displays hear. That record is shared state: the revenue handler
 * completes it in place.
 */
#include "ads/mediation_adapter.h"

namespace Zavrolen::Monetization::Ads {
namespace {

using Sdk::AdFormat;

constexpr float startDelaySeconds = 1;

bool IsLoaded(AdFormat format) {
    const Sdk::IAdFormat* ads = Sdk::AdMediation().Format(format);
    return ads && ads->IsLoaded();
}

void Load(AdFormat format) {
    if (Sdk::IAdFormat* ads = Sdk::AdMediation().Format(format)) ads->Load();
}

// Without the format nothing is asked and no event follows; an awaited app-open display then ends
// as false by its 10 s timeout.
void Show(AdFormat format, const std::string& placementName) {
    if (Sdk::IAdFormat* ads = Sdk::AdMediation().Format(format)) ads->Show(placementName);
}

/// The caller's `info` survives only when the revenue is for the placement that it showed.
void AddRevenue(AdCachePlacementInfo& record, const Sdk::Ad& ad, const std::optional<Sdk::AdValue>& value) {
    if (value && ad.placement == record.placementName) {
        record.revenue = value->revenue;
        record.currency = value->currency.value_or("");
        record.revenuePrecision = value->revenuePrecision;
    } else {
        // Also taken when there is no value. A record of "Shop" with info "coins" becomes, for an
        // ad of "Menu", placement "Menu" with no info and revenue 0; the platform is set
        // afterwards because this assignment clears it.
        record = {.placementName = ad.placement};
    }
    record.platform = "MED";
}

/// Passes the SDK's events on as a bridge's own, each with a line in the log under its handler's name.
class Relay {
public:
    explicit Relay(const Object* bridge) : bridge_(bridge) {}

    template <class... Args>
    void Plain(Event<const Sdk::Ad&>& from, const char* handler, Event<Args...>& to, Args... args) const {
        // The subscription belongs to the bridge and holds `to` by reference, so `to` has to live
        // as long as the bridge; the callers below pass the bridge's own events.
        from.Subscribe(bridge_, [handler, &to, args...](const Sdk::Ad&) {
            Log::Info("[Mediation] {} event received", handler);
            to.Raise(args...);
        });
    }

    template <class... Code>
    void Failure(Event<const Sdk::Ad&, const Sdk::AdError&>& from, const char* handler, Event<Code...>& to) const {
        from.Subscribe(bridge_, [handler, &to](const Sdk::Ad&, const Sdk::AdError& error) {
            Log::Info("[Mediation] {} event received with error: {}", handler, error.Text());
            // Expands to one argument per type in Code: an Event<int> gets the error code, while
            // an Event<> such as OnAOALoadFailedEvent is raised with nothing.
            to.Raise(static_cast<Code>(error.Code)...);
        });
    }

    void Revenue(Sdk::IAdFormat& from, const char* handler, AdCachePlacementInfo& record,
                 Event<AdCachePlacementInfo>& to) const {
        // The record is held by reference and read when the revenue arrives, so it reflects the
        // latest SetCachePlacementInfo, not the state at subscription.
        from.revenuePaid.Subscribe(bridge_, [handler, &record, &to](const Sdk::Ad& ad, const auto& value) {
            const std::string text =
                value ? fmt::format("{} {} ({})", value->revenue, value->currency.value_or(""), value->revenuePrecision)
                      : "is null";
            Log::Info("[Mediation] {} event received, adValue {}", handler, text);
            AddRevenue(record, ad, value);
            to.Raise(record);
        });
    }

private:
    const Object* bridge_;
};

}  // namespace

void MediationAdsManager::Describe(Fields& fields) {
    AdsManagerBase::Describe(fields);
    fields.Inject(adsInitializer);
}

bool MediationAdsManager::IsAOALoaded() const {
    return Initialized() && IsLoaded(AdFormat::AppOpen);
}

bool MediationAdsManager::IsIVLoaded() const {
    return Initialized() && IsLoaded(AdFormat::Interstitial);
}

bool MediationAdsManager::IsRVLoaded() const {
    return IsLoaded(AdFormat::Rewarded);
}

bool MediationAdsManager::IsRVLoading() const {
    // True even before the SDK has answered its start, because rvFailed_ begins as false; a format
    // that the SDK lacks gives false.
    return !rvFailed_ && !IsRVLoaded() && Sdk::AdMediation().Format(AdFormat::Rewarded);
}

void MediationAdsManager::OnCreate() {
    // The base's subscriptions do the counting and the reloading, so leaving this call out would
    // stop both.
    AdsManagerBase::OnCreate();
    Sdk::IAdMediation& mediation = Sdk::AdMediation();
    mediation.started.Subscribe(this, [this](bool success, const Sdk::AdError&) { rvFailed_ = !success; });
    if (Sdk::IAdFormat* rewarded = mediation.Format(AdFormat::Rewarded)) {
        rewarded->loaded.Subscribe(this, [this](const Sdk::Ad&) { rvFailed_ = false; });
        rewarded->loadFailed.Subscribe(this, [this](const Sdk::Ad&, const Sdk::AdError&) { rvFailed_ = true; });
    }
}

void MediationAdsManager::OnLoadIV() {
    Load(AdFormat::Interstitial);
}

void MediationAdsManager::OnLoadRV() {
    // Cleared before the request, so that a failure reported from inside Load is not overwritten.
    rvFailed_ = false;
    Load(AdFormat::Rewarded);
}

Task<> MediationInitializer::InitializeSoon() {
    co_await WaitRealSeconds(startDelaySeconds);
    InitializeAds();
}

void MediationInitializer::InitializeCustom() {
    Sdk::IAdMediation& mediation = Sdk::AdMediation();
    // Subscribed before Start, in case the answer comes from within the call.
    mediation.started.Subscribe(this, &MediationInitializer::OnInitializeMediation);
    mediation.Start({.ownPrivacyDialog = false, .gdpr = true, .coppa = false, .ccpa = false});
}

void MediationInitializer::OnInitializeMediation(bool success, const Sdk::AdError&) {
    if (success) Log::Info("[ADS] MED initialized successfully");
    OnInitializeAds(success);
}

// The record goes to the bridge before the show, so that the revenue report finds it. CanDisplayAd
// is not consulted here; the caller asks first, as ShowAOAOnAdReady does.
Task<bool> MediationAOADisplayer::DisplayAd(AdCachePlacementInfo info) {
    aoaCallbacks->SetCachePlacementInfo(info);
    BeforeDisplayAd(info.placementName);
    return DisplayAndWait(LastDisplayedPlacement());
}

void MediationAOADisplayer::DisplayAdSDKCall(const std::string& placementName) {
    Show(AdFormat::AppOpen, placementName);
}

void MediationIVDisplayer::Describe(Fields& fields) {
    AdsIVDisplayer::Describe(fields);
    fields.Inject(adsIVCallbacks);
}

// Does not wait for the SDK's events, so true says nothing about whether the advertisement showed.
// CanDisplayAd is left to the caller here too.
Task<bool> MediationIVDisplayer::DisplayAd(AdCachePlacementInfo info) {
    adsIVCallbacks->SetCachePlacementInfo(info);
    BeforeDisplayAd(info.placementName);
    DisplayAdSDKCall(LastDisplayedPlacement());
    co_return true;
}

void MediationIVDisplayer::DisplayAdSDKCall(const std::string& placementName) {
    Show(AdFormat::Interstitial, placementName);
}

Task<bool> MediationRVDisplayer::DisplayAd(AdCachePlacementInfo info) {
    rvCallbacks->SetCachePlacementInfo(info);
    // A refusal returns before BeforeDisplayAd, so it is neither counted nor sent to the SDK.
    if (!CanDisplayAd(info.placementName)) co_return false;
    BeforeDisplayAd(info.placementName);
    co_return co_await DisplayAndWait(LastDisplayedPlacement());
}

void MediationRVDisplayer::DisplayAdSDKCall(const std::string& placementName) {
    Show(AdFormat::Rewarded, placementName);
}

void MediationAOACallbacks::InitializeCallbacks() {
    Sdk::IAdFormat* appOpenAd = Sdk::AdMediation().Format(AdFormat::AppOpen);
    if (!appOpenAd) return;

    // Needed only while subscribing: the handlers capture the target events, not the relay, so it
    // may be a local.
    const Relay relay(this);
    relay.Plain(appOpenAd->loaded, "OnAppOpenAdLoadedEvent", OnAOALoadSuccessEvent);
    relay.Failure(appOpenAd->loadFailed, "OnAppOpenAdLoadFailedEvent", OnAOALoadFailedEvent);
    relay.Plain(appOpenAd->opened, "OnAppOpenAdOpenedEvent", OnAOAOpenedEvent);
    relay.Failure(appOpenAd->openFailed, "OnAppOpenAdOpenFailedEvent", OnAOAErrorEvent);
    relay.Plain(appOpenAd->closed, "OnAppOpenAdClosedEvent", OnAOAClosedEvent);
    relay.Revenue(*appOpenAd, "OnAppOpenAdPayRevenueEvent", adCachePlacementInfo, OnAOAPayReceivedEvent);
    // Load comes last so that the first loaded or loadFailed event already has its subscribers.
    appOpenAd->Load();
}

void MediationIVCallbacks::InitializeCallbacks() {
    Sdk::IAdFormat* interstitial = Sdk::AdMediation().Format(AdFormat::Interstitial);
    if (!interstitial) return;

    const Relay relay(this);
    relay.Plain(interstitial->loaded, "OnInterstitialAdLoadedEvent", OnIVLoadedEvent);
    relay.Failure(interstitial->loadFailed, "OnInterstitialAdLoadFailedEvent", OnIVLoadFailedEvent);
    relay.Plain(interstitial->opened, "OnInterstitialAdOpenedEvent", OnIVOpenedEvent);
    relay.Failure(interstitial->openFailed, "OnInterstitialAdOpenFailedEvent", OnIVErrorEvent);
    relay.Plain(interstitial->closed, "OnInterstitialAdClosedEvent", OnIVClosedEvent);
    relay.Revenue(*interstitial, "OnInterstitialAdPayRevenueEvent", adCachePlacementInfo, OnIVPayReceivedEvent);
    interstitial->Load();
}

void MediationRVCallbacks::InitializeCallbacks() {
    Sdk::IAdFormat* rewarded = Sdk::AdMediation().Format(AdFormat::Rewarded);
    if (!rewarded) return;

    const Relay relay(this);
    relay.Plain(rewarded->loaded, "OnRewardAdLoadedEvent", OnRVLoadedEvent);
    relay.Failure(rewarded->loadFailed, "OnRewardAdLoadFailedEvent", OnRVLoadFailedEvent);
    relay.Plain(rewarded->opened, "OnRewardAdOpenedEvent", OnRVOpenedEvent);
    relay.Failure(rewarded->openFailed, "OnRewardAdOpenFailedEvent", OnRVErrorEvent);
    relay.Plain(rewarded->closed, "OnRewardAdClosedEvent", OnRVClosedEvent);
    // Raised with a fixed true; a false outcome is made in DisplayAndWait from an error, a timeout
    // or a close without a reward.
    relay.Plain(rewarded->earned, "OnRewardAdEarnedEvent", OnRVRewardReceivedEvent, true);
    relay.Revenue(*rewarded, "OnRewardAdPayRevenueEvent", adCachePlacementInfo, OnRVRewardAdPayReceivedEvent);
    rewarded->Load();
}

}  // namespace Zavrolen::Monetization::Ads
