#pragma once

#include "crosspromo/contracts.h"
#include "crosspromo/device_bridges.h"
#include "crosspromo/protocol.h"

namespace ZCrosspromo {

/// Runs the routines of plain objects, across scene loads.
class RoutineRunner : public Component {
public:
    static RoutineRunner& Instance();
    static RoutineHandle StartRoutineStatic(Routine routine) { return Instance().StartRoutine(std::move(routine)); }
    static void StopRoutineStatic(RoutineHandle routine) { routine.Stop(); }

private:
    static inline Ref<RoutineRunner> instance_;
};

class INetworkRequestHandler {
public:
    static constexpr int usualRetries = 3;

    virtual ~INetworkRequestHandler() = default;

    /// Sends at most that many times, and completes with the first success or the last failure. It ends cancelled
    /// with the handler, which unwinds the routine of a service that has gone with it.
    virtual Task<WebResponse> SendRequest(WebRequest request, int maxRetries = usualRetries) = 0;
};

class NetworkRequestHandler : public Object, public INetworkRequestHandler {
public:
    static constexpr float INITIAL_WAIT_TIME = 1.5f;
    static constexpr float MAX_WAIT_TIME = 8;

    Task<WebResponse> SendRequest(WebRequest request, int maxRetries = usualRetries) override;
};

class IPlayerAuthService {
public:
    virtual ~IPlayerAuthService() = default;

    virtual Routine RegisterPlayer(std::string deviceId, std::string adId, std::string platform,
                                   std::string gameIdentifier, std::function<void(bool)> callback) = 0;
    virtual const std::string& GetAuthToken() const = 0;
    virtual bool IsAuthenticated() const = 0;
};

class PlayerAuthService : public IPlayerAuthService {
public:
    explicit PlayerAuthService(INetworkRequestHandler& networkHandler) : _networkHandler(networkHandler) {}

    Routine RegisterPlayer(std::string deviceId, std::string adId, std::string platform, std::string gameIdentifier,
                           std::function<void(bool)> callback) override;
    const std::string& GetAuthToken() const override { return authToken; }
    bool IsAuthenticated() const override { return !authToken.empty() && !playerID.empty(); }
    const std::string& GetPlayerID() const { return playerID; }
    void SaveAuthData(std::string token, std::string id);

private:
    bool Accept(const WebResponse& response);

    INetworkRequestHandler& _networkHandler;
    std::string authToken;
    std::string playerID;
};

class ICampaignService {
public:
    virtual ~ICampaignService() = default;

    virtual Routine FetchCampaigns(std::string gameIdentifier) = 0;
    /// Nothing unless the last fetch brought a valid one.
    virtual std::optional<Campaign> GetCurrentCampaign() const = 0;
};

class CampaignService : public ICampaignService {
public:
    Routine FetchCampaigns(std::string gameIdentifier) override;
    std::optional<Campaign> GetCurrentCampaign() const override { return currentCampaign; }

private:
    std::optional<Campaign> currentCampaign;
};

class TrackingService : public ITrackingService {
public:
    static constexpr std::string_view TRACKING_TOKEN_KEY = "last_tracking_token";

    TrackingService(INetworkRequestHandler& networkHandler, IAdvertisementIdProvider& advertisementIdProvider)
        : _networkHandler(networkHandler), _advertisementIdProvider(advertisementIdProvider) {}

    Routine TrackImpression(Campaign campaign, std::string placementName);
    /// The callback gets the address to open, unless the server accepts the click with a reply that says nothing.
    Routine TrackClick(Campaign campaign, std::function<void(const std::string&)> onRedirectUrlReceived);
    /// The callback gets nothing when the rewards could not be fetched.
    Routine CheckPendingRewards(std::function<void(const std::optional<std::vector<Reward>>&)> onRewardsReceived);
    Routine MarkRewardAsClaimedRoutine(std::string trackingToken, std::function<void(bool)> onComplete);

private:
    INetworkRequestHandler& _networkHandler;
    IAdvertisementIdProvider& _advertisementIdProvider;
    std::string currentPlacement;
};

}  // namespace ZCrosspromo
