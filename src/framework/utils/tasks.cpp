#include "framework/utils/tasks.h"

#include "engine/animation/tween.h"

namespace Zavrolen::Utils {

Task<> TaskDelay::DelayCall(std::function<void()> action, int delayMilliseconds, CancellationToken cancellationToken,
                            int awaitQty) {
    for (int i = 0; i < awaitQty; ++i) {
        const int sliceMilliseconds = delayMilliseconds / awaitQty;
        co_await WaitRealSeconds(static_cast<float>(sliceMilliseconds) / 1000, cancellationToken);
    }
    if (!cancellationToken.IsCancelled()) action();
}

Task<> TweenExtensions::DOAsync(Tween tween, CancellationToken cancellationToken) {
    if (cancellationToken.IsCancelled()) co_return;
    const auto registration = cancellationToken.Register([tween] { tween.Kill(); });
    co_await tween;
}

void MainCancellationTokenProvider::CancelToken() {
    // A copy, because a callback of the token may ask for the next one.
    if (cts_ && !cts_->IsCancelled()) CancellationSource(*cts_).Cancel();
}

CancellationToken MainCancellationTokenProvider::GetToken() {
    if (!cts_ || cts_->IsCancelled()) cts_.emplace();
    return cts_->token();
}

}  // namespace Zavrolen::Utils
