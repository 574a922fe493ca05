/*
 * Draws an on-screen overlay of campaign messages and, separately, watches whether the network can
 * be reached. The overlay fills its two logs and its copy of the campaign from the campaign
 * manager's events, and each draw reads only those copies. The monitor keeps its last reading in a
 * routine and raises an event when a new one differs.
 */
#include "crosspromo/campaign_tools.h"

#include "crosspromo/campaign_manager.h"
#include "engine/device/device.h"
#include "engine/input/screen.h"
#include "engine/ui/debug_ui.h"

namespace ZCrosspromo {

// One line comes in per call, so one removal is enough: with 100 lines held, the 101st pushes out
// the first.
void CampaignDebugUI::Append(std::deque<std::string>& list, const std::string& text) {
    list.push_back(text);
    if (list.size() > MAX_LOGS) list.pop_front();
}

void CampaignDebugUI::OnCreate() {
    DebugUi::Drawing().Subscribe(this, [this] { Draw(); });
    // The manager is looked up once, here. Without one the overlay still draws, but no event feeds
    // it.
    auto* manager = Scenes::Find<CampaignManager>();
    if (!manager) return;
    manager->OnCampaignLoaded.Subscribe(this, &CampaignDebugUI::UpdateCampaign);
    manager->OnLogMessage.Subscribe(this, &CampaignDebugUI::AddPlayerLog);
    manager->OnErrorMessage.Subscribe(this, &CampaignDebugUI::AddErrorLog);
}

void CampaignDebugUI::Draw() const {
    if (!live()) return;
    constexpr float margin = 20;
    const IVec2 screen = Screen::Size();
    // The size follows the screen width within limits: 1280 gives 16, 1920 gives 24 and is cut to
    // 20, 640 gives 8 and is raised to 10.
    const DebugUi::Style entry{.fontSize = std::clamp(screen.x / 80, 10, 20), .wrap = true};
    const DebugUi::Style title{.fontSize = entry.fontSize + 4, .color = {1, 0.92156863f, 0.015686275f, 1}};
    const auto height = static_cast<float>(screen.y / 3);
    const DebugUi::Area area{margin, screen.y - height - margin, screen.x - 2 * margin, height};
    DebugUi::Box(area, Color::black.WithAlpha(0.7f));

    const float width = area.width / 3;
    const auto column = [&](float index, std::string_view heading, const std::deque<std::string>& lines) {
        float y = area.y;
        const auto label = [&](std::string_view text, const DebugUi::Style& style) {
            // Wrapping makes the height vary, so the text is measured first. A label that would
            // cross the bottom edge is skipped but still moves y on, so nothing is drawn below it
            // either.
            const float lineHeight = DebugUi::TextHeight(text, style, width);
            if (y + lineHeight <= area.y + area.height) {
                DebugUi::Label({area.x + index * width, y, width, lineHeight}, text, style);
            }
            y += lineHeight;
        };
        label(heading, title);
        for (const std::string& line : lines) label(line, entry);
    };
    column(0, "Player Logs", playerLogs);
    column(1, "Error Logs", errorLogs);
    column(2, "Campaign Data", CampaignLines());
}

std::deque<std::string> CampaignDebugUI::CampaignLines() const {
    if (!currentCampaign) return {"No Campaign Loaded"};
    return {"ID: " + currentCampaign->id,
            "Name: " + currentCampaign->name,
            "Start Date: " + currentCampaign->start_date,
            "End Date: " + currentCampaign->end_date,
            fmt::format("Impressions: {}", currentCampaign->impressions),
            fmt::format("Clicks: {}", currentCampaign->clicks),
            "Status: " + currentCampaign->status};
}

void NetworkConnectivityMonitor::OnCreate() {
    if (Instance) return object().Destroy();
    Instance = this;
    object().Persist();
    // The first reading is taken before the watch starts, so listeners hear of changes and not of
    // the starting state.
    _isConnected = Device::IsInternetReachable();
    StartRoutine(Watch());
}

Routine NetworkConnectivityMonitor::Watch() {
    for (;;) {
        const bool connected = Device::IsInternetReachable();
        // The new reading is stored before the event goes out. Readings of true, true, false raise
        // it once, with false.
        if (std::exchange(_isConnected, connected) != connected) OnConnectivityChanged.Raise(connected);
        co_await WaitSeconds(1);
    }
}

}  // namespace ZCrosspromo
