#pragma once

#include <string>

#include "crosspromo/models.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"

namespace ZCrosspromo {

using namespace Engine;

/// Both events follow the server's acceptance.
class ITrackingService {
public:
    virtual ~ITrackingService() = default;

    /// The campaign, the tracking token, and the placement of the latest impression.
    Event<const Campaign&, const std::string&, const std::string&> OnImpressionClicked;
    /// The campaign and the placement.
    Event<const Campaign&, const std::string&> OnImpressionTracked;
};

class IDeepLinkManager {
public:
    virtual ~IDeepLinkManager() = default;

    Event<const InstallVerifyTrack&> OnInstallReferrerReceived;
};

class IInterstitialService {
public:
    virtual ~IInterstitialService() = default;

    virtual ITrackingService& TrackingService() = 0;
    virtual Routine PreloadInterstitial(Campaign campaign) = 0;
    virtual void ShowInterstitial(const Campaign& campaign, const std::string& placementName) = 0;
    virtual void Reset() = 0;
    /// Resets the service when the answer is no.
    virtual bool IsInterstitialPreloaded() = 0;
    virtual bool InterstitialReady() const = 0;

    Event<> OnInterstitialClosed;
};

/// The way into the cross-promotion client. No caller may count on a campaign ever arriving.
class ICampaignManager {
public:
    virtual ~ICampaignManager() = default;

    virtual ITrackingService& TrackingService() = 0;
    /// Made anew when there is none.
    virtual IDeepLinkManager& DeepLinkManager() = 0;
    virtual IInterstitialService& InterstitialService() = 0;

    /// False until the start-up lookup of the advertising identifier has ended and OnGetZavID has been raised.
    virtual bool GotZavID() const = 0;
    /// Shows the preloaded campaign; with none ready, starts a new load and shows nothing.
    virtual void ShowInterstitial(const std::string& placementName) = 0;
    /// True once any valid campaign has been fetched.
    virtual bool CampaignAvailable() const = 0;

    /// Raised once, with the identifier's kind and then the identifier.
    Event<const std::string&, const std::string&> OnGetZavID;
    Event<> OnCampaignAvailable;

    /// The advertising identifier and its kind; empty when there is none.
    std::string ZavID;
    std::string ZavIDType;
};

}  // namespace ZCrosspromo
