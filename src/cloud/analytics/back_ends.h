#pragma once

#include <optional>

#include "cloud/analytics/analytics_manager.h"
#include "engine/core/resources.h"
#include "framework/utils/logger.h"
#include "sdk/telemetry.h"

namespace ZCrosspromo {
class ICampaignManager;
}

namespace Zavrolen::Data::Cloud::Analytics {

struct LogEventInfo {
    std::string eventName;
    std::optional<EventParameters> data;
};

/// Records, logs and announces every event, whether or not its service then takes it.
class CloudAnalyticsBase : public Component, public ICloudAnalytics {
public:
    void Describe(Fields& fields) override { fields.Inject(zLogger_); }

    void LogEvent(const std::string& eventName, const std::string& parameterName, const EventValue& data) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const EventParameters& dictionary) override;

    std::vector<LogEventInfo> logEvents;

protected:
    virtual void LogEventSDK(const std::string& eventName, const std::string& parameterName,
                             const EventValue& data) = 0;
    virtual void LogEventSDK(const std::string& eventName) = 0;
    virtual void LogEventSDK(const std::string& eventName, const EventParameters& parameters) = 0;

private:
    Ref<Utils::IZLogger> zLogger_;
};

/// Sends every parameter as text.
class BackendCloudAnalytics : public CloudAnalyticsBase {
public:
    std::string GetServiceName() const override { return backendService; }

private:
    void OnStart() override;
    void LogEventSDK(const std::string& eventName, const std::string& parameterName, const EventValue& data) override;
    void LogEventSDK(const std::string& eventName) override;
    void LogEventSDK(const std::string& eventName, const EventParameters& parameters) override;
};

class TelemetryCredentialsAsset {
public:
    static constexpr ResourceFolder folder{"settings"};

    void Describe(Fields& fields);

    /// Empty stands for the application's own identifier.
    const std::string& Identifier() const { return identifier_; }
    const std::string& AppKey() const { return appKey_; }
    bool DevelopMode() const { return developMode_; }

    /// Despite their names, these set the identifier and the develop mode to just what they are given.
    void SetCredentials(std::string key) { identifier_ = std::move(key); }
    void SetReleaseMode(bool isRelease) { developMode_ = isRelease; }

private:
    std::string identifier_;
    std::string appKey_;
    bool developMode_ = false;
};

class TelemetryExtraInfoAsset {
public:
    void Describe(Fields& fields) { fields("mediationVersion", mediationVersion_); }

    const std::string& MediationVersion() const { return mediationVersion_; }
    /// True when that changed it.
    bool SetMediationVersion(const std::string& version) {
        return std::exchange(mediationVersion_, version) != version;
    }

private:
    std::string mediationVersion_ = "0";
};

/// Drops every event until the advertising identifier is known. Parameters keep their types.
class TelemetryCloudAnalytics : public CloudAnalyticsBase {
public:
    void Describe(Fields& fields) override;
    std::string GetServiceName() const override { return telemetryService; }

    Event<Sdk::TelemetryEvent&> OnCustomizeEvents;

private:
    void OnStart() override;
    void InitializeTelemetry(const std::string& zavIDType, const std::string& zavID);
    void LogEventSDK(const std::string& eventName, const std::string& parameterName, const EventValue& data) override;
    void LogEventSDK(const std::string& eventName) override;
    void LogEventSDK(const std::string& eventName, const EventParameters& parameters) override;

    Ref<ZCrosspromo::ICampaignManager> campaignManager_;
    Asset<TelemetryCredentialsAsset> credentials_;
    bool isInitialized_ = false;
};

/// The base of a component that adds a parameter to every telemetry event.
class TelemetryCloudAnalyticsCustomizeEvents : public Component {
public:
    void Describe(Fields& fields) override { fields.Inject(cloudAnalytics_); }

private:
    virtual void OnCustomizeEvents(Sdk::TelemetryEvent& event) = 0;
    void OnCreate() override;

    std::vector<Ref<ICloudAnalytics>> cloudAnalytics_;
};

void RegisterAnalyticsComponents(TypeRegistry& types);

}  // namespace Zavrolen::Data::Cloud::Analytics
