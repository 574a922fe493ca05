#pragma once

#include <string>
#include <vector>

#include "framework/framework.h"
#include "sdk/event_parameters.h"

namespace Zavrolen::Data::Cloud::Analytics {

using Sdk::EventParameters;
using Sdk::EventValue;

inline constexpr char backendService[] = "BK";
inline constexpr char telemetryService[] = "TLM";

/// An analytics back-end.
class ICloudAnalytics {
public:
    virtual ~ICloudAnalytics() = default;

    /// The event's name, and that of its one parameter if it has one.
    Event<const std::string&, const std::string&> OnLogSimpleEvent;
    Event<const std::string&, const EventParameters&> OnLogDictionaryEvent;

    virtual std::string GetServiceName() const = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& parameterName, const EventValue& data) = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const EventParameters& dictionary) = 0;
};

/// Hands each event to every back-end that the caller does not skip: LogEvent("Screen_Splash", {telemetryService}).
class AnalyticsManager : public Component {
public:
    using Services = std::vector<std::string>;

    void Describe(Fields& fields) override;

    void LogEvent(const std::string& eventName, const Services& servicesToIgnore);
    void LogEvent(const std::string& eventName, const EventParameters& dictionary, const Services& servicesToIgnore);
    void LogEvent(const std::string& eventName, const std::string& parameterName, const EventValue& data,
                  const Services& servicesToIgnore);

private:
    template <class... Args>
    void FanOut(const Services& servicesToIgnore, const Args&... args);

    std::vector<Ref<ICloudAnalytics>> analyticsServices;
};

}  // namespace Zavrolen::Data::Cloud::Analytics
