#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/named_enum.h"
#include "engine/core/task.h"

namespace Sdk {

NAMED_ENUM(ConfigOrigin, Default, Cached, Remote);

struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
};

/// What a fetch says about the player and the game, for the service to choose values by.
struct UserAttributes {
    bool expansionFlag = false;
};
struct AppAttributes {
    int level = 0;
    int score = 0;
    std::string appVersion;
};

class IOnlineServices {
public:
    virtual ~IOnlineServices() = default;

    /// Each completes with whether it succeeded.
    virtual Engine::Task<bool> Initialize() = 0;
    virtual Engine::Task<bool> SignInAnonymously() = 0;
    virtual bool IsSignedIn() const = 0;

    virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app) = 0;
    /// The fallback stands for a value that is missing or of another kind.
    virtual int GetInt(const std::string& key, int fallback) const = 0;
    virtual std::string GetJson(const std::string& key, std::string fallback) const = 0;

    Engine::Event<const ConfigResponse&> fetchCompleted;
};

/// The services in use. The local ones fetch remote-tuning.json from the data folder, or else the shipped one.
IOnlineServices& OnlineServices();

}  // namespace Sdk
