#include "framework/utils/connectivity.h"

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/web/web.h"

namespace Zavrolen::Utils {

using Tool = InternetConnectionCheckerTool;

Tool& Tool::Get() {
    return Runtime::Get<Tool>();
}

Tool::InternetConnectionCheckerTool() {
    ReadInto(Content::Services()["connectivity"], *this);
}

WebRequest Tool::Probe(std::string address) const {
    return {.url = std::move(address), .timeoutSeconds = static_cast<float>(timeOut_) / 1000};
}

Task<bool> Tool::CheckIfOnline(std::string address, CancellationToken token) {
    const WebResponse response = co_await Web::Send(Probe(std::move(address)), token);
    co_return response.ok();
}

Task<bool> Tool::Check(CancellationToken token, bool forceCheck) {
    if (!forceCheck) {
        if (tcs_ && !tcs_->IsDone()) co_await tcs_->task();
        if (cachedLastTime_ && Time::RealNow() < *cachedLastTime_ + SecondsBetweenChecks()) co_return cachedResponse_;
    }
    if (!tcs_ || tcs_->IsDone()) tcs_.emplace();
    for (const std::string& address : testUrls_) {
        if (co_await CheckIfOnline(address, token)) co_return Record(true);
    }
    co_return Record(false);
}

bool Tool::CheckAndWait() {
    return Record(
        std::ranges::any_of(testUrls_, [this](const auto& url) { return Web::SendAndWait(Probe(url)).ok(); }));
}

bool Tool::Record(bool online) {
    cachedResponse_ = online;
    cachedLastTime_ = Time::RealNow();
    if (tcs_) tcs_->TrySetResult(online);
    return online;
}

float Tool::SecondsBetweenChecks() const {
    return cachedResponse_ ? timeBetweenPositiveChecks_ : timeBetweenNegativeChecks_;
}

void NetworkConnectivityChecker::Describe(Fields& fields) {
    fields("startAutomaticCheckOnStart", startAutomaticCheckOnStart_);
    fields("timeOut", timeOut_);
    fields("timeBetweenPositiveChecks", timeBetweenPositiveChecks_);
    fields("timeBetweenNegativeChecks", timeBetweenNegativeChecks_);
}

void NetworkConnectivityChecker::OnStart() {
    Tool& tool = Tool::Get();
    tool.SetTimeOut(timeOut_);
    tool.SetTimeBetweenPositiveChecks(timeBetweenPositiveChecks_);
    tool.SetTimeBetweenNegativeChecks(timeBetweenNegativeChecks_);
    if (startAutomaticCheckOnStart_) AutomaticCheck(mycts_.token());
}

Task<> NetworkConnectivityChecker::AutomaticCheck(CancellationToken token) {
    if (std::exchange(automaticCheckStarted_, true)) co_return;
    // Subscribers hear the first result whatever it is.
    OnConnectionStatusChanged.Raise(co_await Tool::Get().Check(token, true));
    while (true) {
        co_await WaitRealSeconds(Tool::Get().SecondsBetweenChecks(), token);
        co_await IsConnectionAvailableInstantAsync(token);
    }
}

bool NetworkConnectivityChecker::IsConnectionAvailable() {
    AutomaticCheck(mycts_.token());
    return Tool::Get().GetCachedValue();
}

bool NetworkConnectivityChecker::IsConnectionAvailableInstant() {
    const bool before = Tool::Get().GetCachedValue();
    return AnnounceChange(before, Tool::Get().CheckAndWait());
}

Task<bool> NetworkConnectivityChecker::IsConnectionAvailableInstantAsync(CancellationToken token) {
    const bool before = Tool::Get().GetCachedValue();
    co_return AnnounceChange(before, co_await Tool::Get().Check(token, true));
}

bool NetworkConnectivityChecker::AnnounceChange(bool before, bool now) {
    if (now != before) OnConnectionStatusChanged.Raise(now);
    return now;
}

void ConnectivityChecker::OnCreate() {
    currentConnectionStatus_ = Device::IsInternetReachable();
    StartRoutine(Watch());
}

Routine ConnectivityChecker::Watch() {
    co_await WaitRealSeconds(1);
    OnConnectionStatusChanged.Raise(currentConnectionStatus_);
    while (true) {
        co_await WaitRealSeconds(checkInterval_);
        const bool reachable = Device::IsInternetReachable();
        if (std::exchange(currentConnectionStatus_, reachable) != reachable) OnConnectionStatusChanged.Raise(reachable);
    }
}

bool ConnectivityChecker::IsConnectionAvailableInstant() {
    return Device::IsInternetReachable();
}

Task<bool> ConnectivityChecker::IsConnectionAvailableInstantAsync(CancellationToken) {
    co_return Device::IsInternetReachable();
}

void OnCheckConnection::OnStart() {
    if (service) service->OnConnectionStatusChanged.Subscribe(this, &OnCheckConnection::DoOnConnectionStatusChanged);
}

}  // namespace Zavrolen::Utils
