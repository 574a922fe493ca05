#pragma once

#include "crosspromo/interstitial_service.h"

namespace Zavrolen::Monetization::Ads {
class IAdsInitializer;
}

namespace ZCrosspromo {

/// Once advertising has started, or failed to: registers the device, fetches a campaign, preloads it, shows it when
/// the game asks, and fetches again after every close.
class CampaignManager : public Component, public ICampaignManager {
public:
    /// The last one created.
    static inline Ref<CampaignManager> Instance;

    void Describe(Fields& fields) override;

    ITrackingService& TrackingService() override { return _interstitialService->TrackingService(); }
    IDeepLinkManager& DeepLinkManager() override;
    IInterstitialService& InterstitialService() override { return *_interstitialService; }
    bool GotZavID() const override { return gotZavID; }
    bool CampaignAvailable() const override { return campaignAvailable; }
    /// A placement that comes while an interstitial is on screen shows nothing, and is no error.
    void ShowInterstitial(const std::string& placementName) override;
    void ShowInterstitial() { ShowInterstitial("EDITOR"); }

    /// One load runs at a time. One that is asked for meanwhile follows only if that one brings nothing.
    void LoadInterstitial();
    /// Every close fetches again, even when the server would send the same campaign.
    void OnInterstitialClosed() { LoadInterstitial(); }

    Event<const Campaign&> OnCampaignLoaded;
    /// These two go to their listeners only, not to the log.
    Event<const std::string&> OnLogMessage;
    Event<const std::string&> OnErrorMessage;
    Event<> OnInterstitialReady;

private:
    void OnCreate() override;
    void CheckZavID();
    void Initialize();
    Routine RegisterAndLoadCampaign(std::string deviceId, std::string adId);
    Routine LoadWhileWanted();
    Routine LoadCampaign();

    Ref<Zavrolen::Monetization::Ads::IAdsInitializer> adsInitializer;
    ObjectTemplate interstitialTemplate;
    Ref<SceneObject> campaignCanvas;
    std::string gameIdentifier;
    bool newPlayer = false;

    NetworkRequestHandler _networkHandler;
    PlayerAuthService _playerAuthService{_networkHandler};
    CampaignService _campaignService;
    AdvertisementIdProvider _advertisementIdProvider;
    std::unique_ptr<ZCrosspromo::InterstitialService> _interstitialService;

    std::optional<Campaign> currentCampaign;
    bool campaignAvailable = false;
    bool gotZavID = false;
    RoutineHandle load_;
    bool loadWanted_ = false;
};

}  // namespace ZCrosspromo
