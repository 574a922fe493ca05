#pragma once

#include <functional>

#include "framework/framework.h"

namespace Zavrolen::Utils {

namespace TaskDelay {

/// Waits in `awaitQty` equal slices of real time, then calls. A token that fires ends the task cancelled instead.
Task<> DelayCall(std::function<void()> action, int delayMilliseconds, CancellationToken cancellationToken,
                 int awaitQty);

}  // namespace TaskDelay

/// The application's main token. Once it has been cancelled, the next one asked for is new.
class ICancellationTokenProvider {
public:
    virtual ~ICancellationTokenProvider() = default;
    virtual void CancelToken() = 0;
    virtual CancellationToken GetToken() = 0;
};

class MainCancellationTokenProvider : public Object, public ICancellationTokenProvider {
public:
    void CancelToken() override;
    CancellationToken GetToken() override;

private:
    std::optional<CancellationSource> cts_;
};

}  // namespace Zavrolen::Utils
