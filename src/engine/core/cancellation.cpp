/*
 * Carries a request to stop from a source to its tokens, through a state they share.
 */
#include "engine/core/cancellation.h"

#include <utility>

namespace Engine {

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw OperationCancelled();
}

CancellationToken::Registration CancellationToken::Register(std::function<void()> callback) const {
    auto registration = std::make_unique<Object>();
    // The event is not raised a second time, so a late callback runs at once.
    if (IsCancelled()) {
        callback();
    } else if (state_) {
        // A token without a state has nothing to subscribe to, and its registration does nothing.
        state_->fired.Subscribe(registration.get(), std::move(callback));
    }
    return registration;
}

CancellationSource::CancellationSource() {
    token_.state_ = std::make_shared<CancellationToken::State>();
}

void CancellationSource::Cancel() {
    const auto state = token_.state_;  // A callback may destroy this source.
    // The flag is set before the callbacks run, and a repeated call raises nothing.
    if (!std::exchange(state->cancelled, true)) state->fired.Raise();
}

}  // namespace Engine
