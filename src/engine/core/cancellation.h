#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/event.h"

namespace Engine {

/// Thrown into whoever awaits a cancelled task. Left uncaught, it ends a task or routine without an error.
class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("the operation was cancelled") {}
};

/// A default token never fires. Main thread only.
class CancellationToken {
public:
    /// Keeps a callback registered for as long as it is held.
    using Registration = std::unique_ptr<Object>;

    bool IsCancelled() const { return state_ && state_->cancelled; }
    void ThrowIfCancelled() const;

    /// Calls back when the token fires, or at once if it has.
    [[nodiscard]] Registration Register(std::function<void()> callback) const;

private:
    friend class CancellationSource;

    struct State {
        bool cancelled = false;
        Event<> fired;
    };
    std::shared_ptr<State> state_;
};

class CancellationSource {
public:
    CancellationSource();

    CancellationToken token() const { return token_; }
    bool IsCancelled() const { return token_.IsCancelled(); }
    void Cancel();

private:
    CancellationToken token_;
};

}  // namespace Engine
