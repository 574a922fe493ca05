#pragma once

#include <optional>

#include "framework/utils/hook.h"

namespace Engine {
struct WebRequest;
}

namespace Zavrolen::Utils {

class IConnectivityChecker {
public:
    virtual ~IConnectivityChecker() = default;

    /// What was last found out, at once.
    virtual bool IsConnectionAvailable() = 0;
    /// Finds out now, and blocks the frame meanwhile.
    virtual bool IsConnectionAvailableInstant() = 0;
    virtual Task<bool> IsConnectionAvailableInstantAsync(CancellationToken token) = 0;

    Event<bool> OnConnectionStatusChanged;
};

/// Probes the addresses under `connectivity` in the services settings, until one answers. There is one for the run.
class InternetConnectionCheckerTool : public Object {
public:
    static InternetConnectionCheckerTool& Get();
    InternetConnectionCheckerTool();
    void Describe(Fields& fields) { fields("testUrls", testUrls_); }

    Task<bool> CheckIfOnline(std::string address, CancellationToken token);
    /// Unless forced, it joins a check under way and reuses a recent result.
    Task<bool> Check(CancellationToken token, bool forceCheck);
    /// A forced check that blocks.
    bool CheckAndWait();

    bool GetCachedValue() const { return cachedResponse_; }
    /// How long the present result stays fresh.
    float SecondsBetweenChecks() const;

    void SetTimeOut(int milliseconds) { timeOut_ = milliseconds; }
    void SetTimeBetweenPositiveChecks(float seconds) { timeBetweenPositiveChecks_ = seconds; }
    void SetTimeBetweenNegativeChecks(float seconds) { timeBetweenNegativeChecks_ = seconds; }

private:
    WebRequest Probe(std::string address) const;
    bool Record(bool online);

    std::vector<std::string> testUrls_;
    int timeOut_ = 5000;
    float timeBetweenPositiveChecks_ = 5;
    float timeBetweenNegativeChecks_ = 0.5f;
    bool cachedResponse_ = false;
    std::optional<double> cachedLastTime_;
    std::optional<CompletionSource<bool>> tcs_;
};

/// Decides by real requests, again and again once its automatic check has started.
class NetworkConnectivityChecker : public Component, public IConnectivityChecker {
public:
    void Describe(Fields& fields) override;

    /// Starts the automatic check if it is not running.
    bool IsConnectionAvailable() override;
    bool IsConnectionAvailableInstant() override;
    Task<bool> IsConnectionAvailableInstantAsync(CancellationToken token) override;

private:
    void OnStart() override;
    void OnDestroy() override { mycts_.Cancel(); }
    Task<> AutomaticCheck(CancellationToken token);
    bool AnnounceChange(bool before, bool now);

    bool startAutomaticCheckOnStart_ = true;
    int timeOut_ = 5000;
    float timeBetweenPositiveChecks_ = 5;
    float timeBetweenNegativeChecks_ = 0.5f;
    bool automaticCheckStarted_ = false;
    CancellationSource mycts_;
};

/// Takes the system's word for it, and sends nothing.
class ConnectivityChecker : public Component, public IConnectivityChecker {
public:
    void Describe(Fields& fields) override { fields("checkInterval", checkInterval_); }

    bool IsConnectionAvailable() override { return currentConnectionStatus_; }
    bool IsConnectionAvailableInstant() override;
    Task<bool> IsConnectionAvailableInstantAsync(CancellationToken) override;

private:
    void OnCreate() override;
    Routine Watch();

    float checkInterval_ = 60;
    bool currentConnectionStatus_ = false;
};

class OnCheckConnection : public Hook<IConnectivityChecker> {
    virtual void DoOnConnectionStatusChanged(bool state) = 0;
    void OnStart() override;
};

}  // namespace Zavrolen::Utils
