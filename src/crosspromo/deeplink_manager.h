#pragma once

#include "crosspromo/server_client.h"

namespace ZCrosspromo {

/// Tells the server how this installation came about: by the store's referrer on the first launch, and by the
/// tracking token of any link that opens the game. The first one created persists; any other stays inert.
class DeeplinkManager : public Component, public IDeepLinkManager {
public:
    static constexpr std::string_view FIRST_LAUNCH_KEY = "IS_FIRST_LAUNCH";

    /// Made when there is none.
    static DeeplinkManager& Instance();

    void Describe(Fields& fields) override;

    void OnDeepLinkActivated(const std::string& url);
    void VerifyInstallation(const Attribution& attribution);
    void SendAttributionDataToBackend(const Attribution& attribution);

    bool autoCheckRewardsAfterVerification = false;

private:
    void OnCreate() override;
    Routine HandleFirstLaunch();
    bool UseReferrer(const std::string& referrer);
    void HandleInitialDeepLink();
    Routine SendVerification(WebRequest request, Attribution attribution);
    Routine SendAttribution(WebRequest request, Attribution attribution);
    void Announce(const Attribution& attribution, const InstallVerifyResponse& reply, const std::string& campaignId,
                  const std::string& campaignName, std::string_view accepted);

    static inline Ref<DeeplinkManager> _instance;
    AdvertisementIdProvider _advertisementIdProvider;
    NetworkRequestHandler _networkHandler;
    bool linkHandled_ = false;
};

/// The simpler forerunner, for a scene that only wants links verified and their rewards logged.
class DeeplinkHandler : public Component {
private:
    void OnCreate() override;
    void HandleLink(const std::string& url);
    Routine Verify(std::string trackingToken);

    AdvertisementIdProvider _advertisementIdProvider;
    NetworkRequestHandler _networkHandler;
};

}  // namespace ZCrosspromo
