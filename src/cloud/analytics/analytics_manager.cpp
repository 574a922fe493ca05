/*
 * Passes an event to the injected back-ends in turn, leaving out those whose name the caller
 * lists. The public overloads differ only in what they hand to FanOut, whose argument types then
 * choose the back-end's matching LogEvent.
 */
#include "cloud/analytics/analytics_manager.h"

#include <algorithm>

namespace Zavrolen::Data::Cloud::Analytics {

void AnalyticsManager::Describe(Fields& fields) {
    fields.Inject(analyticsServices);
}

template <class... Args>
void AnalyticsManager::FanOut(const Services& servicesToIgnore, const Args&... args) {
    for (const Ref<ICloudAnalytics>& service : analyticsServices) {
        // While the application closes, a back-end may go before the last component that logs.
        if (!service) continue;
        // Names are compared whole: {"TLM"} skips the telemetry back-end, an empty list skips
        // none, and a name that no back-end has changes nothing.
        if (std::ranges::count(servicesToIgnore, service->GetServiceName()) == 0) service->LogEvent(args...);
    }
}

void AnalyticsManager::LogEvent(const std::string& eventName, const Services& servicesToIgnore) {
    FanOut(servicesToIgnore, eventName);
}

void AnalyticsManager::LogEvent(const std::string& eventName, const EventParameters& dictionary,
                                const Services& servicesToIgnore) {
    FanOut(servicesToIgnore, eventName, dictionary);
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName, const EventValue& data,
                                const Services& servicesToIgnore) {
    FanOut(servicesToIgnore, eventName, parameterName, data);
}

}  // namespace Zavrolen::Data::Cloud::Analytics
