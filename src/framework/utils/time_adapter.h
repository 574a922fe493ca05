#pragma once

#include <chrono>

#include "framework/framework.h"

namespace Zavrolen::Utils {

/// Waits on the game clock, so they stand still while the time scale is 0. One whose token fires ends cancelled.
class ITimeAdapter {
public:
    using TimeSpan = std::chrono::duration<float>;

    virtual ~ITimeAdapter() = default;
    virtual Task<> Delay(int milliseconds, CancellationToken token = {}) = 0;
    virtual Task<> Delay(TimeSpan span, CancellationToken token = {}) = 0;
    /// Until this frame has been drawn.
    virtual Task<> Yield() = 0;
};

/// The waits on top of a component or of a plain object.
template <class Base>
class GameClockWaits : public Base, public ITimeAdapter {
public:
    Task<> Delay(int milliseconds, CancellationToken token = {}) override {
        return Delay(std::chrono::milliseconds(milliseconds), std::move(token));
    }
    Task<> Delay(TimeSpan span, CancellationToken token = {}) override { co_await WaitSeconds(span.count(), token); }
    Task<> Yield() override { co_await EndOfFrame(); }
};

class TimeAdapter : public GameClockWaits<Component> {};
class BasicTimeAdapter : public GameClockWaits<Object> {};

}  // namespace Zavrolen::Utils
