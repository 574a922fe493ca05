/*
 * Takes events from the three LogEvent overloads and delivers them to two services. The base class
 * stores and logs an event, lets the derived class send it through LogEventSDK, then announces it
 * to listeners. BackendCloudAnalytics turns values to text and sends at once;
 * TelemetryCloudAnalytics sends nothing until InitializeTelemetry has run, which needs both loaded
 * credentials and an identifier from the campaign manager.
 */
#include "cloud/analytics/back_ends.h"

#include "crosspromo/contracts.h"
#include "engine/device/device.h"
#include "sdk/cloud_backend.h"

namespace Zavrolen::Data::Cloud::Analytics {
namespace {

constexpr char logTitle[] = "ANALYTICS";

// Takes its own copy of the parameters because it rewrites them. A std::exception from the send
// stops here, so LogEvent still goes on to announce the event.
void SendAsText(const std::string& eventName, EventParameters parameters, std::string_view failure) {
    for (auto& [key, value] : parameters) value = Sdk::ToText(value);
    try {
        Sdk::CloudBackend().LogEvent(eventName, parameters);
    } catch (const std::exception& error) {
        Log::Error("{}{}", failure, error.what());
    }
}

void Record(const std::string& eventName, EventParameters parameters) {
    for (auto& [key, value] : parameters) {
        if (std::holds_alternative<std::monostate>(value)) value = "";
    }
    Sdk::Telemetry().RecordEvent({eventName, std::move(parameters)});
}

}  // namespace

void CloudAnalyticsBase::LogEvent(const std::string& eventName, const std::string& parameterName,
                                  const EventValue& data) {
    // Keeps just the name: data stays unset here, and only the dictionary overload below fills it.
    logEvents.push_back({eventName});
    zLogger_->LogWithTitle(logTitle, "LOGEVENT:" + eventName);
    LogEventSDK(eventName, parameterName, data);
    OnLogSimpleEvent.Raise(eventName, parameterName);
}

void CloudAnalyticsBase::LogEvent(const std::string& eventName) {
    logEvents.push_back({eventName});
    zLogger_->LogWithTitle(logTitle, "LOGEVENT(parameter):" + eventName);
    LogEventSDK(eventName);
    // The empty second text tells listeners that there is no parameter; AnalyticsDebugger then
    // leaves that part out of its line.
    OnLogSimpleEvent.Raise(eventName, "");
}

void CloudAnalyticsBase::LogEvent(const std::string& eventName, const EventParameters& dictionary) {
    logEvents.push_back({eventName, dictionary});
    zLogger_->LogWithTitle(logTitle, "LOGEVENT:" + eventName);
    LogEventSDK(eventName, dictionary);
    OnLogDictionaryEvent.Raise(eventName, dictionary);
}

void BackendCloudAnalytics::OnStart() {
    Sdk::CloudBackend().SetAnalyticsCollectionEnabled(true);
}

void BackendCloudAnalytics::LogEventSDK(const std::string& eventName, const std::string& parameterName,
                                        const EventValue& data) {
    SendAsText(eventName, {{parameterName, data}}, "Exception sending analytics event ");
}

void BackendCloudAnalytics::LogEventSDK(const std::string& eventName) {
    SendAsText(eventName, {}, "Exception sending analytics event ");
}

void BackendCloudAnalytics::LogEventSDK(const std::string& eventName, const EventParameters& parameters) {
    SendAsText(eventName, parameters, "Exception sending analytics event with parameters ");
}

void TelemetryCredentialsAsset::Describe(Fields& fields) {
    fields("identifier", identifier_);
    fields("appKey", appKey_);
    fields("developMode", developMode_);
}

void TelemetryCloudAnalytics::Describe(Fields& fields) {
    CloudAnalyticsBase::Describe(fields);
    fields.Inject(campaignManager_);
}

void TelemetryCloudAnalytics::OnStart() {
    Log::Info("Initialize TLM Analytics!");
    // Has to come before either path to InitializeTelemetry, which reads the credentials untested.
    // If loading fails, neither path is taken and the back-end keeps dropping its events.
    credentials_ = Resources::TryLoad<TelemetryCredentialsAsset>("TelemetryCredentials");
    if (!credentials_) {
        Log::Error("No se pudo cargar el asset de TelemetryCredentials.");
    } else if (campaignManager_->GotZavID()) {
        InitializeTelemetry(campaignManager_->ZavIDType, campaignManager_->ZavID);
    } else {
        // Only when the identifier is still to come: one that is already there might not be
        // announced again.
        campaignManager_->OnGetZavID.Subscribe(this, &TelemetryCloudAnalytics::InitializeTelemetry);
    }
}

void TelemetryCloudAnalytics::InitializeTelemetry(const std::string& zavIDType, const std::string& zavID) {
    // Lets just the first call through. The flag also has to be set before UserInfo is sent, since
    // LogEventSDK returns early without it.
    if (std::exchange(isInitialized_, true)) return;
    Sdk::Telemetry().Initialize({
        .appId = credentials_->Identifier().empty() ? Application::Identifier() : credentials_->Identifier(),
        .appKey = credentials_->AppKey(),
        .appVersion = Application::Version(),
        .developMode = credentials_->DevelopMode(),
        .customize =
            [self = Ref<TelemetryCloudAnalytics>(this)](Sdk::TelemetryEvent& event) {
                // The callback is handed to the SDK, so it checks that the component still exists.
                if (self) self->OnCustomizeEvents.Raise(event);
            },
    });
    // Skips LogEvent, so this event is neither stored in logEvents nor announced. An empty
    // identifier goes out as "-", an empty type as UNKNOWN.
    LogEventSDK("UserInfo",
                {{"ZavUIDType", zavIDType.empty() ? "UNKNOWN" : zavIDType}, {"ZavUID", zavID.empty() ? "-" : zavID}});
}

void TelemetryCloudAnalytics::LogEventSDK(const std::string& eventName, const std::string& parameterName,
                                          const EventValue& data) {
    if (!isInitialized_) return;
    Log::Info("LogEventSDK: {0} - {1} - {2}", eventName, parameterName, Sdk::ToText(data));
    Record(eventName, {{parameterName, data}});
}

void TelemetryCloudAnalytics::LogEventSDK(const std::string& eventName) {
    if (!isInitialized_) return;
    Log::Info("LogEventSDK: {}", eventName);
    Record(eventName, {});
}

void TelemetryCloudAnalytics::LogEventSDK(const std::string& eventName, const EventParameters& parameters) {
    if (!isInitialized_) return;
    // Not the values: identifiers and tracking tokens are among them.
    Log::Info("LogEventSDK: {0} - {1}", eventName, fmt::format("{} parameters", parameters.size()));
    Record(eventName, parameters);
}

void TelemetryCloudAnalyticsCustomizeEvents::OnCreate() {
    for (const Ref<ICloudAnalytics>& backEnd : cloudAnalytics_) {
        // Other kinds of back-end give null here. The loop ends at the first telemetry one; with
        // none in the list, nothing is subscribed.
        if (const auto tlmAnalytics = backEnd.As<TelemetryCloudAnalytics>()) {
            tlmAnalytics->OnCustomizeEvents.Subscribe(this, &TelemetryCloudAnalyticsCustomizeEvents::OnCustomizeEvents);
            return;
        }
    }
}

}  // namespace Zavrolen::Data::Cloud::Analytics
