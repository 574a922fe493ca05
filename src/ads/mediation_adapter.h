/*
 * Declares the manager, initialiser, displayers and bridges that fill in the SDK-specific steps of
 * the bases. The manager asks the initialiser whether the SDK has answered; each displayer hands
 * its record to the bridge of its format, which reports back by events. The initialiser acts by
 * itself once it starts.
 */
#pragma once

#include "ads/ads_bases.h"
#include "sdk/ad_mediation.h"

// The advertising services over the ad-mediation SDK.
namespace Zavrolen::Monetization::Ads {

class MediationAdsManager : public AdsManagerBase {
public:
    void Describe(Fields& fields) override;

    bool Initialized() const override { return adsInitializer->Initialized(); }
    bool IsAOALoaded() const override;
    bool IsIVLoaded() const override;
    bool IsRVLoaded() const override;
    bool IsRVLoading() const override;

private:
    void OnCreate() override;
    void OnLoadIV() override;
    void OnLoadRV() override;

    Ref<IAdsInitializer> adsInitializer;
    /// The SDK's last word on rewarded videos was a failure: of its start, or of a load.
    bool rvFailed_ = false;
};

class MediationInitializer : public AdsInitializerBase {
public:
    void InitializeCustom() override;

private:
    // The task is not awaited, so OnStart returns while the delay still runs.
    void OnStart() override { InitializeSoon(); }
    Task<> InitializeSoon();
    void OnInitializeMediation(bool success, const Sdk::AdError& error);
};

class MediationAOADisplayer : public AdsAOADisplayer {
public:
    using IAdsDisplayer::DisplayAd;
    // Declaring this override hides the base's overload that takes only a placement name; the
    // using-declaration above brings it back.
    Task<bool> DisplayAd(AdCachePlacementInfo info) override;

private:
    void DisplayAdSDKCall(const std::string& placementName) override;
};

// Adds IAdsIVDisplayer because AdsIVDisplayer does not implement it. Both reach IAdsDisplayer as a
// virtual base, so there is one set of display events, not two.
class MediationIVDisplayer : public AdsIVDisplayer, public IAdsIVDisplayer {
public:
    void Describe(Fields& fields) override;

    using IAdsDisplayer::DisplayAd;
    Task<bool> DisplayAd(AdCachePlacementInfo info) override;
    void SetAdsFrecuencyLimit(int seconds) override { limitTimeInSeconds = seconds; }

private:
    void DisplayAdSDKCall(const std::string& placementName) override;

    Ref<IAdsIVCallbacks> adsIVCallbacks;
};

class MediationRVDisplayer : public AdsRVDisplayer {
public:
    using IAdsDisplayer::DisplayAd;
    Task<bool> DisplayAd(AdCachePlacementInfo info) override;

private:
    void DisplayAdSDKCall(const std::string& placementName) override;
};

class MediationAOACallbacks : public AdsAOACallbacksBase {
public:
    void InitializeCallbacks() override;
};

class MediationIVCallbacks : public AdsIVCallbacksBase {
public:
    void InitializeCallbacks() override;
};

class MediationRVCallbacks : public AdsRVCallbacksBase {
public:
    void InitializeCallbacks() override;
};

}  // namespace Zavrolen::Monetization::Ads
