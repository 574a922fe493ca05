#pragma once

#include <map>
#include <optional>

#include "engine/core/named_enum.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "sdk/event_parameters.h"

namespace Sdk {

NAMED_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableUpdateRequired, UnavailableOther);
NAMED_ENUM(CloudLogLevel, Verbose, Info, Warning, Error);

struct SignInResult {
    NAMED_MEMBER_ENUM(Outcome, Completed, Cancelled, Failed);

    Outcome outcome = Outcome::Failed;
    std::string userId;
    std::string error;
    std::vector<std::string> innerErrors;
};

struct FetchInfo {
    bool succeeded = false;
    Engine::Time::DateTime time;
};

/// Sign-in, remote configuration, analytics and crash reports. It works on threads of its own, but is called, and
/// ends its tasks, on the main thread.
class ICloudBackend {
public:
    using Values = std::map<std::string, std::string>;

    virtual ~ICloudBackend() = default;

    virtual Engine::Task<DependencyStatus> CheckAndFixDependencies() = 0;
    virtual void SetLogLevel(CloudLogLevel level) = 0;
    /// False once it has been disposed of.
    virtual bool HasApp() const = 0;
    virtual void DisposeApp() = 0;

    virtual Engine::Task<SignInResult> SignInAnonymously() = 0;
    virtual const std::optional<std::string>& CurrentUser() const = 0;
    virtual void SignOut() = 0;

    virtual Engine::Task<> SetDefaults(Values defaults) = 0;
    /// Always from the service, never from a cache. LastFetch tells how it went.
    virtual Engine::Task<> Fetch() = 0;
    virtual FetchInfo LastFetch() const = 0;
    /// Makes the fetched values the active ones, for later runs too.
    virtual Engine::Task<> Activate() = 0;
    /// The active value, or else the default.
    virtual std::optional<std::string> Value(const std::string& name) const = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const EventParameters& parameters) = 0;

    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    virtual void SetUncaughtExceptionsFatal(bool fatal) = 0;
};

/// The back-end in use. The local one keeps everything in the data folder; see docs/cloud.md.
ICloudBackend& CloudBackend();

}  // namespace Sdk
