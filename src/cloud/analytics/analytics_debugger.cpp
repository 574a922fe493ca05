/*
 * Collects a line of text for each event that a switched-on back-end announces, and draws those
 * lines as a list with filters on the debug overlay. OnStart subscribes to the back-ends,
 * HandleLogEvent turns their events into lines in logMessages_, and Draw runs the buttons and the
 * list. FilteredLines picks the lines for the list, its height and the saved file, so the three
 * agree on what passes.
 */
#include "cloud/analytics/analytics_debugger.h"

#include "engine/core/random.h"
#include "engine/storage/files.h"
#include "engine/ui/debug_ui.h"

namespace Zavrolen::Data::Cloud::Analytics {
namespace {

constexpr DebugUi::Area listArea{10, 110, 820, 620};
constexpr float lineWidth = 800;
constexpr int buttonFontSize = 20;
constexpr int serviceFontSize = 15;
constexpr int fontStep = 2;
constexpr int smallestFontSize = 10;
// Also seeds the random stream of the examples, so another count gives other picks too.
constexpr int exampleCount = 50;

// FilteredLines finds a service's lines by this label at their start, so both have to get it from
// here.
std::string FormatServiceName(const std::string& serviceName) {
    if (serviceName == backendService) return "<color=#FF0000>BACKEND</color>";
    if (serviceName == telemetryService) return "<color=#FFA500>TLM</color>";
    return serviceName;
}

Color OnOrOff(bool on) {
    return on ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
}

// An empty part matches everything. It needs its own test because searching for nothing yields an
// empty range, which otherwise means not found.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // Takes an unsigned char because tolower is undefined for negative values, which the bytes of
    // non-ASCII text can have as plain char.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return part.empty() || !std::ranges::search(text, part, {}, lower, lower).empty();
}

}  // namespace

void AnalyticsDebugger::Describe(Fields& fields) {
    fields("enableTestLogs", enableTestLogs_);
    fields.Inject(analyticsServices_);
}

void AnalyticsDebugger::OnStart() {
    for (const Ref<ICloudAnalytics>& service : analyticsServices_) {
        // Without this entry the lookup in HandleLogEvent would create one set to false and drop
        // the service's events.
        serviceLogStatus_[service->GetServiceName()] = true;
        service->OnLogSimpleEvent.Subscribe(this,
                                            [this, service](const std::string& name, const std::string& parameter) {
                                                HandleLogEvent(service->GetServiceName(), name, parameter, nullptr);
                                            });
        service->OnLogDictionaryEvent.Subscribe(this,
                                                [this, service](const std::string& name, const EventParameters& all) {
                                                    HandleLogEvent(service->GetServiceName(), name, "", &all);
                                                });
    }
    if (enableTestLogs_) AddExampleLogs();
    DebugUi::Drawing().Subscribe(this, &AnalyticsDebugger::Draw);
}

void AnalyticsDebugger::HandleLogEvent(const std::string& serviceName, const std::string& eventName,
                                       const std::string& parameterName, const EventParameters* parameters) {
    // Events that arrive while a service is off are dropped for good; switching it on again brings
    // back only the lines stored before.
    if (!serviceLogStatus_[serviceName]) return;
    std::string line = FormatServiceName(serviceName) + ": Event: " + eventName;
    if (!parameterName.empty()) line += ", Parameter: " + parameterName;
    // Null marks a simple event. A dictionary without entries still adds the word Parameters, with
    // nothing after it.
    if (parameters) {
        std::vector<std::string> entries;
        for (const auto& [key, value] : *parameters)
            entries.push_back(fmt::format("[{}, {}]", key, Sdk::ToText(value)));
        line += fmt::format(", Parameters: {}", fmt::join(entries, ", "));
    }
    logMessages_.push_back(std::move(line));
}

void AnalyticsDebugger::AddExampleLogs() {
    // A stream of its own, so that looking at the view does not change the run.
    RandomStream random(exampleCount);
    const auto pick = [&](std::initializer_list<std::string_view> choices) {
        // Range has to leave out its upper bound here, since size() is one past the last choice.
        return choices.begin()[random.Range(0, static_cast<int>(choices.size()))];
    };
    for (int i = 0; i < exampleCount; ++i) {
        const std::string_view event = pick({"Login", "ShowMenu", "StartGame", "PauseGame", "ResumeGame", "EndGame",
                                             "ShowAd", "ClickAd", "PurchaseItem"});
        std::string line =
            fmt::format("{}: Event: {}", FormatServiceName(i % 2 ? telemetryService : backendService), event);
        if (event == "ShowAd" || event == "ClickAd") {
            const std::string_view type = pick({"AOA", "IV", "RV"});
            const std::string_view placement = pick({"MainScreen", "LevelEnd", "Store"});
            line += fmt::format(", Type: {0}, Placement: {1}, Revenue: {2:.4f}", type, placement,
                                random.Range(1, 5) * 0.0002);
        }
        logMessages_.push_back(std::move(line));
    }
}

// The views point into logMessages_, so they hold only until a line is added there. Callers use
// them up at once.
std::vector<std::string_view> AnalyticsDebugger::FilteredLines() const {
    std::vector<std::string> shownLabels;
    for (const auto& [service, on] : serviceLogStatus_) {
        if (on && (service == backendService || service == telemetryService))
            shownLabels.push_back(FormatServiceName(service));
    }
    std::vector<std::string_view> lines;
    for (const std::string& line : logMessages_) {
        const bool shown =
            std::ranges::any_of(shownLabels, [&](const std::string& label) { return line.starts_with(label); });
        // The filter is searched for in the whole line, so a parameter's name or value matches as
        // well as the event's name.
        if (shown && ContainsIgnoringCase(line, eventFilter_)) lines.push_back(line);
    }
    return lines;
}

// Has to measure with the same text style and width as DrawList, or the scroll area would be too
// short or too long for the lines.
float AnalyticsDebugger::CalculateContentHeight() const {
    float height = 0;
    for (const std::string_view line : FilteredLines()) {
        height += DebugUi::TextHeight(line, {.fontSize = logFontSize_, .wrap = true}, lineWidth);
    }
    return height;
}

void AnalyticsDebugger::DownloadLogs() const {
    std::string text;
    for (const std::string_view line : FilteredLines()) text += fmt::format("{}\n", line);
    const std::filesystem::path path = DataFolder() / "FilteredLogs.txt";
    if (Files::Replace(path, text)) {
        Log::Info("Logs downloaded to: {}", path.string());
    } else {
        Log::Error("The logs could not be written to {}", path.string());
    }
}

void AnalyticsDebugger::Draw() {
    if (!live()) return;
    const DebugUi::Style style{buttonFontSize, OnOrOff(showLogs_)};
    // Button's result flips the flag: a press turns true to false and back, no press leaves it.
    // The style was built before, so its colour follows at the next drawing.
    showLogs_ ^= DebugUi::Button({10, 10, 200, 50}, "<b>Analytics Logs</b>", style);
    showConfigButtons_ ^= DebugUi::Button({220, 10, 50, 50}, showConfigButtons_ ? "←" : "→", style);
    if (!showLogs_) return;
    if (showConfigButtons_) DrawConfiguration();
    DrawList();
}

void AnalyticsDebugger::DrawConfiguration() {
    darkBackground_ ^= DebugUi::Button({280, 10, 50, 50}, "■", {buttonFontSize, Color::white});
    if (DebugUi::Button({340, 10, 150, 50}, "Download Logs", {buttonFontSize, OnOrOff(true)})) DownloadLogs();
    if (std::ranges::any_of(serviceLogStatus_, [](const auto& status) { return status.second; })) DrawServiceButtons();
    DebugUi::Label({10, 70, 150, 30}, "Filter by Event Name: ");
    DebugUi::TextField({160, 70, 200, 30}, eventFilter_);
}

void AnalyticsDebugger::DrawServiceButtons() {
    float x = 500;
    for (const Ref<ICloudAnalytics>& service : analyticsServices_) {
        const std::string name = service->GetServiceName();
        bool& on = serviceLogStatus_[name];
        on ^= DebugUi::Button({x, 10, 100, 50}, name + (on ? " ON" : " OFF"), {serviceFontSize, OnOrOff(on)});
        // Each button is 100 wide with a gap of 10: two services stand at 500 and 610, which puts
        // + at 720 and - at 780.
        x += 110;
    }
    const DebugUi::Style style{buttonFontSize, Color::black};
    if (DebugUi::Button({x, 10, 50, 50}, "+", style)) logFontSize_ += fontStep;
    // From 14, three presses give 12, 10 and 10 again.
    if (DebugUi::Button({x + 60, 10, 50, 50}, "-", style))
        logFontSize_ = std::max(logFontSize_ - fontStep, smallestFontSize);
}

void AnalyticsDebugger::DrawList() {
    if (darkBackground_) DebugUi::Box(listArea, {0, 0, 0, 0.8f});
    const DebugUi::Style style{.fontSize = logFontSize_, .wrap = true};
    DebugUi::BeginScroll(listArea, scrollPosition_, {lineWidth, CalculateContentHeight()});
    float y = 0;
    for (const std::string_view line : FilteredLines()) {
        const float height = DebugUi::TextHeight(line, style, lineWidth);
        DebugUi::Label({0, y, lineWidth, height}, line, style);
        y += height;
    }
    DebugUi::EndScroll();
}

}  // namespace Zavrolen::Data::Cloud::Analytics
