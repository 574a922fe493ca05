#pragma once

#include <deque>
#include <optional>

#include "crosspromo/contracts.h"
#include "engine/scene/component.h"

namespace ZCrosspromo {

/// A developer's overlay that lists the campaign manager's messages.
class CampaignDebugUI : public Component {
public:
    static constexpr std::size_t MAX_LOGS = 100;

    void UpdateCampaign(const Campaign& campaign) { currentCampaign = campaign; }
    void AddPlayerLog(const std::string& text) { Append(playerLogs, text); }
    void AddErrorLog(const std::string& text) { Append(errorLogs, text); }

    std::deque<std::string> playerLogs;
    std::deque<std::string> errorLogs;
    std::optional<Campaign> currentCampaign;

private:
    static void Append(std::deque<std::string>& list, const std::string& text);
    void OnCreate() override;
    void Draw() const;
    std::deque<std::string> CampaignLines() const;
};

/// Looks once a second whether the machine has a network. The first one persists; a later one destroys itself.
class NetworkConnectivityMonitor : public Component {
public:
    static inline Ref<NetworkConnectivityMonitor> Instance;

    Event<bool> OnConnectivityChanged;

private:
    void OnCreate() override;
    Routine Watch();

    bool _isConnected = false;
};

}  // namespace ZCrosspromo
