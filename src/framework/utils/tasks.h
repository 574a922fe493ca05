#pragma once

#include <functional>

#include "framework/framework.h"

namespace Engine {
class Tween;
}

namespace Zavrolen::Utils {

namespace TaskDelay {

/// Waits in `awaitQty` equal slices of real time, then calls. A token that fires ends the task cancelled instead.
Task<> DelayCall(std::function<void()> action, int delayMilliseconds, CancellationToken cancellationToken,
                 int awaitQty);

}  // namespace TaskDelay

namespace TweenExtensions {

/// Until the tween completes or is killed. A token that fires kills it, and the task still ends normally.
Task<> DOAsync(Tween tween, CancellationToken cancellationToken);

}  // namespace TweenExtensions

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
