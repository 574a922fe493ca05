#pragma once

#include "cloud/remote_config/remote_config.h"
#include "game/game.h"
#include "sdk/online_services.h"

namespace Game {

using Zavrolen::Data::Cloud::RemoteConfig::AcceptedRange;

/// Fetches the game's tuning from the online services, once: the lives, the extra-life countdown and reworded texts.
class RemoteConfigManager : public Component {
public:
    static inline Ref<RemoteConfigManager> instance;

    void Describe(Fields& fields) override;

    void ApplyRemoteSettings(const Sdk::ConfigResponse& response);
    /// Takes {"id": key, "en": text, ...}. Anything else is skipped.
    void UpdateTermFromJson(const std::string& json);

    /// The remote keys whose values are reworded texts.
    std::vector<std::string> keys;
    int livesAmount = 2;
    int extraLife_WaitTime = 3;
    /// What the game lives with. A remote value outside is refused, and its setting keeps what it had.
    AcceptedRange livesRange;
    AcceptedRange extraLife_WaitTimeRange;

private:
    void OnCreate() override;
    Task<> Config();
    Task<bool> InitializeRemoteConfigAsync();
};

}  // namespace Game
