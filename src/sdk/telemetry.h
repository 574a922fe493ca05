#pragma once

#include <functional>

#include "sdk/event_parameters.h"

namespace Sdk {

struct TelemetryEvent {
    /// Replaces the parameter of that name, or adds one.
    void SetParameter(const std::string& key, EventValue value);

    std::string name;
    EventParameters parameters;
};

struct TelemetryConfig {
    std::string appId;
    std::string appKey;
    std::string appVersion;
    bool developMode = false;
    /// Sees every event before it is recorded.
    std::function<void(TelemetryEvent&)> customize;
};

class ITelemetry {
public:
    virtual ~ITelemetry() = default;
    virtual void Initialize(TelemetryConfig config) = 0;
    virtual void RecordEvent(TelemetryEvent event) = 0;
};

/// The service in use. The local one appends to telemetry.jsonl in the data folder.
ITelemetry& Telemetry();

}  // namespace Sdk
