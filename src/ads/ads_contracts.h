#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/task.h"

// The three formats: AOA is shown when the application opens, IV is an interstitial, RV a rewarded video.
namespace Zavrolen::Monetization::Ads {

/// Travels with a shown advertisement. The caller gives the placement and `info`; the revenue report adds the rest.
/// A text that nobody gave is empty.
struct AdCachePlacementInfo {
    std::string placementName;
    std::string info;  ///< What the reward is for.
    double revenue = 0;
    std::string revenuePrecision;
    std::string currency;
    std::string platform;

    bool operator==(const AdCachePlacementInfo&) const = default;
};

/// The advertising state. A display counts from its request, whether or not it then shows.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    virtual int DisplayedIVAmount() const = 0;
    virtual int DisplayedRVAmount() const = 0;
    virtual int DisplayedAOAAmount() const = 0;
    /// Whole seconds of game time since the older of the last interstitial and the last rewarded video.
    virtual int ElapsedTimeWithoutDisplayingAds() const = 0;
    /// The SDK has answered its start, successfully or not.
    virtual bool Initialized() const = 0;
    virtual bool IsAOALoaded() const = 0;
    virtual bool IsIVLoaded() const = 0;
    virtual bool IsRVLoaded() const = 0;
    /// No rewarded video is loaded, but one is on its way: the SDK has not answered its start, or it has and the
    /// last load has not failed. False when none can be had.
    virtual bool IsRVLoading() const = 0;
};

/// One format.
class IAdsDisplayer {
public:
    virtual ~IAdsDisplayer() = default;

    virtual const std::string& LastDisplayedPlacement() const = 0;

    /// A display begins, for this placement.
    Engine::Event<std::string> OnDisplayAdEvent;
    /// CanDisplayAd refused a placement, for the reason "NotCached" or "TooSoon".
    Engine::Event<std::string, std::string> OnDisplayAdAttemptEvent;

    Engine::Task<bool> DisplayAd(std::string placementName) {
        return DisplayAd(AdCachePlacementInfo{.placementName = std::move(placementName)});
    }
    virtual Engine::Task<bool> DisplayAd(AdCachePlacementInfo placementInfo) = 0;
    virtual void BeforeDisplayAd(const std::string& placementName) = 0;
    virtual bool CanDisplayAd(const std::string& placementName) = 0;
};

/// A display completes true when the advertisement closes; false on an error, or when it has not opened in 10 s.
class IAdsAOADisplayer : public virtual IAdsDisplayer {};

/// A display completes true as soon as the SDK has been asked.
class IAdsIVDisplayer : public virtual IAdsDisplayer {
public:
    /// The least gap between interstitials.
    virtual void SetAdsFrecuencyLimit(int seconds) = 0;
};

/// A display completes with whether the reward was earned; false at once when CanDisplayAd refuses.
class IAdsRVDisplayer : public virtual IAdsDisplayer {};

class IAdsInitializer {
public:
    virtual ~IAdsInitializer() = default;

    virtual bool Initialized() const = 0;

    /// One of them is raised, once. Whoever subscribes later has to read Initialized.
    Engine::Event<> OnInitializeSuccessEvent;
    Engine::Event<> OnInitializeFailedEvent;

    /// Starts the SDK, at most once in a process.
    virtual void InitializeAds() = 0;
    virtual void InitializeCustom() = 0;
    virtual void OnInitializeAds(bool success) = 0;
};

/// A bridge from the SDK's events for one format. An int is the SDK's error code.
class IAdsCallbacks {
public:
    virtual ~IAdsCallbacks() = default;

    /// Connects to the SDK and has it load the first advertisement.
    virtual void InitializeCallbacks() = 0;
    /// Keeps the record of the display being started, for its revenue report.
    virtual void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) = 0;
};

class IAdsAOACallbacks : public virtual IAdsCallbacks {
public:
    Engine::Event<> OnAOALoadSuccessEvent;
    Engine::Event<> OnAOALoadFailedEvent;
    Engine::Event<> OnAOAOpenedEvent;
    Engine::Event<int> OnAOAErrorEvent;
    Engine::Event<> OnAOAClosedEvent;
    Engine::Event<AdCachePlacementInfo> OnAOAPayReceivedEvent;
};

class IAdsIVCallbacks : public virtual IAdsCallbacks {
public:
    Engine::Event<> OnIVLoadedEvent;
    Engine::Event<int> OnIVLoadFailedEvent;
    Engine::Event<> OnIVOpenedEvent;
    Engine::Event<> OnIVClosedEvent;
    Engine::Event<int> OnIVErrorEvent;
    Engine::Event<AdCachePlacementInfo> OnIVPayReceivedEvent;
};

class IAdsRVCallbacks : public virtual IAdsCallbacks {
public:
    Engine::Event<> OnRVLoadedEvent;
    Engine::Event<int> OnRVLoadFailedEvent;
    Engine::Event<> OnRVOpenedEvent;
    Engine::Event<> OnRVClosedEvent;
    Engine::Event<int> OnRVErrorEvent;
    Engine::Event<bool> OnRVRewardReceivedEvent;
    Engine::Event<AdCachePlacementInfo> OnRVRewardAdPayReceivedEvent;
    /// For an SDK that reports it; the mediation SDK does not.
    Engine::Event<bool> OnRVAvailableEvent;
};

}  // namespace Zavrolen::Monetization::Ads
