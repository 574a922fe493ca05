/*
 * Components here listen to ads, cross-promotion and object lifecycle events and log analytics
 * events about them. The two modules and CustomEvent log through `service`, the shared
 * AnalyticsManager; the modules take their sources in Describe and subscribe in OnCreate, so
 * injection has to come first. The list in braces after an event names the back-ends to ignore, as
 * CustomEvent's field shows. Ad revenue also goes straight to the SDK, which is why its later trip
 * through the hub names backendService. The two telemetry customizers log nothing themselves: they
 * add a parameter to an event that is handed to them.
 */
#include "ads/ads_contracts.h"
#include "cloud/analytics/back_ends.h"
#include "crosspromo/contracts.h"
#include "engine/scene/type_registry.h"
#include "framework/utils/hook.h"
#include "sdk/cloud_backend.h"

// Components that turn what happens elsewhere into analytics. Only content names them, so they need no header.
namespace Zavrolen::Data::Cloud::Analytics {

using namespace Monetization::Ads;
using ZCrosspromo::Campaign;
using ZCrosspromo::ICampaignManager;

// Counts attempts, displays and failures of ads and reports their revenue. The format text given
// at subscription ends up inside event names, so changing "IV", "RV" or "AOA" starts new series in
// the analytics.
class AnalyticsModuleAds : public Utils::Hook<AnalyticsManager> {
public:
    void Describe(Fields& fields) override {
        Hook::Describe(fields);
        fields.Inject(adsIVCallbacks_);
        fields.Inject(adsIVDisplayer_);
        fields.Inject(adsRVCallbacks_);
        fields.Inject(adsRVDisplayer_);
        fields.Inject(adsAOACallbacks_);
        fields.Inject(adsAOADisplayer_);
    }

private:
    void OnCreate() override {
        IAdsIVCallbacks& iv = *adsIVCallbacks_;
        IAdsRVCallbacks& rv = *adsRVCallbacks_;
        IAdsAOACallbacks& aoa = *adsAOACallbacks_;
        // The events go in the order closed, failed, paid. Closed and failed differ in type, so
        // swapping those two does not compile.
        Follow("IV", adsIVDisplayer_, iv.OnIVClosedEvent, iv.OnIVErrorEvent, iv.OnIVPayReceivedEvent);
        Follow("RV", adsRVDisplayer_, rv.OnRVClosedEvent, rv.OnRVErrorEvent, rv.OnRVRewardAdPayReceivedEvent);
        Follow("AOA", adsAOADisplayer_, aoa.OnAOAClosedEvent, aoa.OnAOAErrorEvent, aoa.OnAOAPayReceivedEvent);
        // Attempts are followed for IV and RV only; AOA yields displays, failures and revenue but
        // no "Ad_Attempted".
        FollowAttempts("IV", *adsIVDisplayer_);
        FollowAttempts("RV", *adsRVDisplayer_);
    }

    // The format and the displayer are taken by value because the lambdas copy them and run long
    // after this call has returned. The events are needed only while subscribing, so references
    // do.
    void Follow(std::string format, Ref<IAdsDisplayer> displayer, Event<>& closed, Event<int>& failed,
                Event<AdCachePlacementInfo>& paid) {
        // A display is counted when the ad closes, not when it opens. The closed event carries no
        // placement, so the displayer is asked for its last one at that moment; asking while
        // subscribing would freeze an old answer.
        closed.Subscribe(this, [=, this] { Count("Ad_Displayed", format, displayer->LastDisplayedPlacement()); });
        failed.Subscribe(this, [=, this](int) { Count("Ad_Failed", format, displayer->LastDisplayedPlacement()); });
        paid.Subscribe(this, [=, this](const AdCachePlacementInfo& info) { ReportRevenue(format, info); });
    }

    // The displayer may be a plain reference here: the lambda uses only the format, so only that
    // is copied, and the placement arrives with the event.
    void FollowAttempts(std::string format, IAdsDisplayer& displayer) {
        displayer.OnDisplayAdAttemptEvent.Subscribe(this, [=, this](const std::string& placement, const std::string&) {
            Count("Ad_Attempted", format, placement);
        });
    }

    // Logs one occurrence at three levels of detail, so that totals need no summing later.
    // "Ad_Attempted", "RV" and "Shop" give "Ad_Attempted_RV_Shop", "Ad_Attempted_RV" and
    // "Ad_Attempted". The event that counts as a total is therefore the shortest name; adding the
    // three together would count one ad three times.
    void Count(const std::string& counter, const std::string& format, const std::string& placement) {
        for (const std::string& name : {counter + "_" + format + "_" + placement, counter + "_" + format, counter}) {
            service->LogEvent(name, {telemetryService});
        }
    }

    // Reports one paid impression to the back-end under two or three names, then once through the
    // hub. With format "RV", placement "Shop" and revenue 0.0125 the SDK gets "ad_impression",
    // "ad_impression_rv" and "ad_impression_rv_Shop", and the hub gets "Ad_Impression". A revenue
    // of 1.0, a negative one or NaN fails the range test: the names then begin with
    // "ad_impression_partial", the value is 0 and the currency is empty.
    void ReportRevenue(const std::string& format, const AdCachePlacementInfo& info) {
        // No single impression is worth a whole unit of currency; such a figure is kept out of the sums.
        const bool full = info.revenue >= 0 && info.revenue < 1;

        // Straight to the back-end, because by way of the hub the value would arrive as text.
        const EventParameters typed = {{"ad_platform", info.platform},
                                       {"ad_format", format},
                                       {"value", full ? EventValue(info.revenue) : EventValue(0)},
                                       {"currency", full ? info.currency : ""}};
        std::string name = full ? "ad_impression" : "ad_impression_partial";
        Sdk::CloudBackend().LogEvent(name, typed);
        name += '_';
        // The formats passed in are the ASCII literals from OnCreate, so each char is a valid
        // argument for std::tolower.
        for (const char c : format) name += static_cast<char>(std::tolower(c));
        Sdk::CloudBackend().LogEvent(name, typed);
        // Without a placement this third name is skipped, since it would only repeat the second
        // with a trailing underscore.
        if (!info.placementName.empty()) Sdk::CloudBackend().LogEvent(name + "_" + info.placementName, typed);

        // These details keep the reported revenue and currency even when the typed event had them
        // blanked, so a refused figure can still be looked up. Accepted revenue becomes fixed text
        // with eight decimals, which keeps tiny amounts out of exponent form: 0.0000125 is written
        // as "0.00001250".
        const EventParameters details = {
            {"AdPlatform", info.platform},
            {"Type", format},
            {"Placement", info.placementName},
            {"Info", info.info},
            {"Revenue", full ? EventValue(fmt::format("{:.8f}", info.revenue)) : EventValue(info.revenue)},
            {"RevenuePrecision", info.revenuePrecision},
            {"Currency", info.currency}};
        // The back-end has had its typed copies above, so the hub is told to leave it out;
        // otherwise the impression would reach it again.
        service->LogEvent(full ? "Ad_Impression" : "Ad_Impression_Partial_Info", details, {backendService});
    }

    Ref<IAdsIVCallbacks> adsIVCallbacks_;
    Ref<IAdsIVDisplayer> adsIVDisplayer_;
    Ref<IAdsRVCallbacks> adsRVCallbacks_;
    Ref<IAdsRVDisplayer> adsRVDisplayer_;
    Ref<IAdsAOACallbacks> adsAOACallbacks_;
    Ref<IAdsAOADisplayer> adsAOADisplayer_;
};

// Forwards cross-promotion impressions, clicks and installs to the hub, with backendService left
// out of each.
class AnalyticsModuleCrossPromotion : public Utils::Hook<AnalyticsManager> {
public:
    void Describe(Fields& fields) override {
        Hook::Describe(fields);
        fields.Inject(campaignManager_);
    }

private:
    using Self = AnalyticsModuleCrossPromotion;

    // Impressions and clicks both start from this list, which keeps their keys alike and lets the
    // two be compared per campaign. A key changed here changes both events.
    static EventParameters ParametersOf(const Campaign& campaign, const std::string& placementName) {
        return {{"ImpressionType", "Interstitial"},
                {"PlacementName", placementName},
                {"CampaignId", campaign.id},
                {"CampaignName", campaign.name},
                {"CampaignPackageName", campaign.package_name}};
    }

    void OnCreate() override {
        Log::Info("{}", campaignManager_ ? "CampaignManager is not null" : "CampaignManager is null");
        campaignManager_->TrackingService().OnImpressionTracked.Subscribe(this, &Self::OnImpressionTracked);
        campaignManager_->TrackingService().OnImpressionClicked.Subscribe(this, &Self::OnImpressionClicked);
        campaignManager_->DeepLinkManager().OnInstallReferrerReceived.Subscribe(this, &Self::OnInstallReferrerReceived);
    }

    void OnImpressionTracked(const Campaign& campaign, const std::string& placementName) {
        service->LogEvent("CrossPromotion_Impression", ParametersOf(campaign, placementName), {backendService});
    }

    void OnImpressionClicked(const Campaign& campaign, const std::string& trackingToken,
                             const std::string& placementName) {
        EventParameters parameters = ParametersOf(campaign, placementName);
        // The token is what a click has beyond an impression. The install event uses the same key,
        // so the two can be joined on it.
        parameters.emplace_back("TrackingToken", trackingToken);
        service->LogEvent("CrossPromotion_Click", parameters, {backendService});
    }

    // An install brings its own track instead of a Campaign, so the list is built here; the
    // campaign keys must stay spelt as in ParametersOf for the events to line up.
    void OnInstallReferrerReceived(const ZCrosspromo::InstallVerifyTrack& track) {
        const EventParameters parameters = {{"CampaignId", track.CampaignId()},
                                            {"CampaignName", track.CampaignName()},
                                            {"ImpressionType", "Interstitial"},
                                            {"TrackingToken", track.TrackingToken()},
                                            {"DeviceId", track.DeviceId()},
                                            {"CampaignPackageName", track.PackageName()},
                                            {"AttributionSource", track.AttributionSource()},
                                            {"AttributionDataJson", track.AttributionDataJson().value_or("")},
                                            {"RewardId", track.Response().reward_item_id},
                                            {"RewardStatus", track.Response().reward_status}};
        service->LogEvent("CrossPromotion_Install", parameters, {backendService});
    }

    Ref<ICampaignManager> campaignManager_;
};

// Adds the user's ID to telemetry events as "ZavUID".
class TelemetryCloudAnalyticsCustomizeEventsWithGAID : public TelemetryCloudAnalyticsCustomizeEvents {
public:
    void Describe(Fields& fields) override {
        TelemetryCloudAnalyticsCustomizeEvents::Describe(fields);
        fields.Inject(campaignManager_);
    }

private:
    void OnCustomizeEvents(Sdk::TelemetryEvent& event) override {
        // The ID is read for each event, so one that is filled in later shows up from the next
        // event on. Until then the parameter is absent rather than empty.
        if (!campaignManager_->ZavID.empty()) event.SetParameter("ZavUID", campaignManager_->ZavID);
    }

    Ref<ICampaignManager> campaignManager_;
};

// Adds the mediation version, taken from an asset set in content, to each event it is given.
class TelemetryCloudAnalyticsCustomizeEventsWithMediationVersion : public TelemetryCloudAnalyticsCustomizeEvents {
public:
    void Describe(Fields& fields) override {
        TelemetryCloudAnalyticsCustomizeEvents::Describe(fields);
        fields("telemetryExtraInfoAsset", extraInfo_);
    }

private:
    void OnCustomizeEvents(Sdk::TelemetryEvent& event) override {
        event.SetParameter("AdPlatformVersion", extraInfo_.MediationVersion());
    }

    TelemetryExtraInfoAsset extraInfo_;
};

/// Logs the event that its content names.
class CustomEvent : public Utils::Hook<AnalyticsManager> {
public:
    void Describe(Fields& fields) override {
        Hook::Describe(fields);
        fields("customEventName", customEventName_);
        fields("ignoreAnalyticsID", ignoreAnalyticsID_);
    }

protected:
    // Sends the name without parameters. Subclasses choose the moment by calling this from a
    // lifecycle method.
    void Send() { service->LogEvent(customEventName_, {ignoreAnalyticsID_}); }

private:
    std::string customEventName_;
    // Content that leaves this field out keeps telemetry from receiving the event.
    std::string ignoreAnalyticsID_ = telemetryService;
};

class CloudAnalyticsCustomEventOnStart : public CustomEvent {
    void OnStart() override { Send(); }
};

// Logs on each OnEnable call, so an object that is switched off and on again logs again.
class CloudAnalyticsCustomEventOnEnable : public CustomEvent {
    void OnEnable() override { Send(); }
};

class CloudAnalyticsCustomEventOnDisable : public CustomEvent {
    void OnDisable() override { Send(); }
};

// Content can name only what is registered, so a new component must be added here. CustomEvent is
// left out because it has no trigger of its own.
void RegisterAnalyticsComponents(TypeRegistry& types) {
    types.Add<AnalyticsModuleAds, AnalyticsModuleCrossPromotion, TelemetryCloudAnalyticsCustomizeEventsWithGAID,
              TelemetryCloudAnalyticsCustomizeEventsWithMediationVersion, CloudAnalyticsCustomEventOnStart,
              CloudAnalyticsCustomEventOnEnable, CloudAnalyticsCustomEventOnDisable>();
}

}  // namespace Zavrolen::Data::Cloud::Analytics
