#pragma once

#include "engine/scene/component.h"

namespace ZCrosspromo {

using namespace Engine;

/// Both are empty when there is none.
struct AdvertisementId {
    std::string id;
    std::string idType;
};

class IAdvertisementIdProvider {
public:
    virtual ~IAdvertisementIdProvider() = default;

    virtual AdvertisementId GetAdvertisementId(bool newPlayer = false) = 0;
};

/// Asks the platform until it has given an identifier, and remembers that one for good.
class AdvertisementIdProvider : public IAdvertisementIdProvider {
public:
    static constexpr std::string_view STORED_AD_ID_KEY = "zcp_ad_id";
    static constexpr std::string_view STORED_AD_ID_TYPE_KEY = "zcp_ad_id_type";

    AdvertisementId GetAdvertisementId(bool newPlayer = false) override;
};

namespace InstallReferrerManager {

/// Calls back once: with an empty text on any failure, and after 5 s of game time without an answer.
Routine GetInstallReferrerInfo(std::function<void(const std::string&)> onReferrerReceived);

}  // namespace InstallReferrerManager

/// No platform that the game runs on asks for leave to track, so it is always given.
class ATTManager : public Component {
public:
    Routine RequestTrackingPermission(std::function<void(int status)> callback);
};

}  // namespace ZCrosspromo
