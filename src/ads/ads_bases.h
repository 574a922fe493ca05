#pragma once

#include "ads/ads_contracts.h"
#include "framework/framework.h"

// The advertising rules, whatever the SDK. An adapter derives one component from each base.
namespace Zavrolen::Monetization::Ads {

/// Counts the displays, keeps the interstitial gate's clock, and has the next advertisement loaded after each one.
class AdsManagerBase : public Component, public IAdsManager {
public:
    void Describe(Fields& fields) override;

    int DisplayedIVAmount() const override { return displayedIVAmount; }
    int DisplayedRVAmount() const override { return displayedRVAmount; }
    int DisplayedAOAAmount() const override { return displayedAOAAmount; }
    int ElapsedTimeWithoutDisplayingAds() const override;

protected:
    void OnCreate() override;
    virtual void OnLoadIV() = 0;
    virtual void OnLoadRV() = 0;

private:
    void OnDisplayAOA(const std::string& placementName);
    void OnDisplayIV(const std::string& placementName);
    void OnDisplayRV(const std::string& placementName);

    Ref<IAdsIVCallbacks> interstitialCallbacks;
    Ref<IAdsRVCallbacks> rewardedCallbacks;
    Ref<IAdsAOADisplayer> adsAOADisplayer;
    Ref<IAdsIVDisplayer> adsIVDisplayer;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    int displayedIVAmount = 0;
    int displayedRVAmount = 0;
    int displayedAOAAmount = 0;
    int lastTimeRVDisplayedInSeconds = 0;
    int lastTimeIVDisplayedInSeconds = 0;
};

class AdsDisplayerBase : public Component, public virtual IAdsDisplayer {
public:
    void Describe(Fields& fields) override;

    const std::string& LastDisplayedPlacement() const override { return lastDisplayedPlacement; }
    void BeforeDisplayAd(const std::string& placementName) override;

protected:
    virtual void DisplayAdSDKCall(const std::string& placementName) = 0;
    /// Reports a refusal.
    void DisplayAdAttempt(const std::string& placement, const std::string& reason);

    Ref<IAdsManager> adsManager;

private:
    std::string lastDisplayedPlacement;
};

class AdsAOADisplayer : public AdsDisplayerBase, public IAdsAOADisplayer {
public:
    void Describe(Fields& fields) override;
    bool CanDisplayAd(const std::string& placementName) override;

protected:
    Task<bool> DisplayAndWait(std::string placementName);

    Ref<IAdsAOACallbacks> aoaCallbacks;
};

class AdsIVDisplayer : public AdsDisplayerBase {
public:
    void Describe(Fields& fields) override;
    bool CanDisplayAd(const std::string& placementName) override;

protected:
    int limitTimeInSeconds = 30;
};

class AdsRVDisplayer : public AdsDisplayerBase, public IAdsRVDisplayer {
public:
    void Describe(Fields& fields) override;
    bool CanDisplayAd(const std::string& placementName) override;

protected:
    Task<bool> DisplayAndWait(std::string placementName);

    Ref<IAdsRVCallbacks> rvCallbacks;
};

class AdsInitializerBase : public Component, public IAdsInitializer {
public:
    bool Initialized() const override { return isInitialized; }
    void InitializeAds() override;
    void OnInitializeAds(bool success) override;

private:
    bool isInitialized = false;
    bool asked_ = false;
};

/// Connects to the SDK once that has started successfully, and keeps the record of the display in progress.
class AdsCallbacksBase : public Component, public virtual IAdsCallbacks {
public:
    void Describe(Fields& fields) override;
    void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) override;

protected:
    void OnCreate() override;

    AdCachePlacementInfo adCachePlacementInfo;

private:
    Ref<IAdsInitializer> adsInitializer;
};

class AdsAOACallbacksBase : public AdsCallbacksBase, public IAdsAOACallbacks {};

class AdsIVCallbacksBase : public AdsCallbacksBase, public IAdsIVCallbacks {
public:
    /// For an SDK that reports them; the mediation SDK does not.
    Event<> OnIVStartedEvent;
    Event<std::string, std::string> OnIVShowAttemptEvent;
};

class AdsRVCallbacksBase : public AdsCallbacksBase, public IAdsRVCallbacks {
public:
    /// For an SDK that reports it; the mediation SDK does not.
    Event<std::string> OnRVShowAttemptEvent;
};

/// Marks the place for an SDK that leaves the sound muted after an app-open advertisement. Ours does not.
class ResetAudioOnMediationAOACallback : public Component {};

}  // namespace Zavrolen::Monetization::Ads
