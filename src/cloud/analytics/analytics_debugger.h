#pragma once

#include <map>

#include "cloud/analytics/analytics_manager.h"

namespace Zavrolen::Data::Cloud::Analytics {

/// A developer's on-screen list of what each back-end has handled.
class AnalyticsDebugger : public Component {
public:
    void Describe(Fields& fields) override;

    /// Writes the lines that pass the filters to FilteredLogs.txt in the data folder.
    void DownloadLogs() const;
    float CalculateContentHeight() const;

private:
    void OnStart() override;
    void HandleLogEvent(const std::string& serviceName, const std::string& eventName, const std::string& parameterName,
                        const EventParameters* parameters);
    void AddExampleLogs();
    std::vector<std::string_view> FilteredLines() const;

    void Draw();
    void DrawConfiguration();
    void DrawServiceButtons();
    void DrawList();

    std::vector<Ref<ICloudAnalytics>> analyticsServices_;
    std::vector<std::string> logMessages_;
    std::map<std::string, bool> serviceLogStatus_;
    Vec2 scrollPosition_{0};
    std::string eventFilter_;
    int logFontSize_ = 14;
    bool showLogs_ = true;
    bool darkBackground_ = false;
    bool showConfigButtons_ = false;
    bool enableTestLogs_ = false;
};

}  // namespace Zavrolen::Data::Cloud::Analytics
