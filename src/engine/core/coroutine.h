#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/cancellation.h"
#include "engine/core/object.h"

namespace Engine {

/// One running routine or task, as the scheduler sees it. Game code uses Routine and Task.
class Strand : public std::enable_shared_from_this<Strand> {
public:
    enum class Kind { Routine, Task };
    enum class Poll { Never, EachFrame, EndOfFrame };

    /// Takes over a coroutine frame and registers it with the scheduler.
    static std::shared_ptr<Strand> Create(Kind kind, std::coroutine_handle<> root, const Object* owner,
                                          std::string name = {});

    /// Runs on from the last wait to the next.
    void Resume();
    /// Unwinds the coroutine: now if it waits, at its next wait if it is running.
    void Stop();
    /// Notes where to go on. With Poll::Never somebody else calls Resume.
    void Suspend(std::coroutine_handle<> at, Poll poll = Poll::Never, std::function<bool()> ready = {});

    bool finished() const { return !root_; }
    std::string OwnerName() const;

private:
    friend class Scheduler;

    void Release();

    Kind kind_ = Kind::Task;
    const Object* owner_ = nullptr;
    std::string name_;
    std::coroutine_handle<> root_;
    std::coroutine_handle<> resumeAt_;
    Poll poll_ = Poll::Never;
    std::function<bool()> ready_;
    std::int64_t suspendedInFrame_ = 0;
    bool running_ = false;
    bool stopped_ = false;
};

/// What a routine or task can `co_await`, besides another one. It always waits at least until the next check.
struct [[nodiscard]] Wait {
    Strand::Poll poll = Strand::Poll::EachFrame;
    std::function<bool()> ready;
    CancellationToken token;

    bool await_ready() const { return false; }
    void await_resume() const { token.ThrowIfCancelled(); }

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        handle.promise().strand->Suspend(handle, poll, [this] { return token.IsCancelled() || !ready || ready(); });
    }
};

Wait NextFrame();
/// Until this frame has been drawn.
Wait EndOfFrame();
/// On the game clock. A token that fires ends the wait with OperationCancelled.
Wait WaitSeconds(float seconds, CancellationToken token = {});
Wait WaitRealSeconds(float seconds, CancellationToken token = {});
Wait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

/// A coroutine of a component, started by Component::StartRoutine or awaited by another routine or a task. It stops
/// when its object is deactivated or destroyed. Take parameters by value: references may dangle after a wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Strand* strand = nullptr;
        std::coroutine_handle<> caller;
        std::exception_ptr error;

        struct ReturnToCaller {
            bool await_ready() const noexcept { return false; }
            void await_resume() const noexcept {}
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) const noexcept {
                return handle.promise().caller ? handle.promise().caller : std::noop_coroutine();
            }
        };

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() const { return {}; }
        ReturnToCaller final_suspend() const noexcept { return {}; }
        void return_void() const {}
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ~Routine();

    /// Runs the routine up to its first wait. It is dropped with its owner.
    std::shared_ptr<Strand> Start(const Object* owner, std::string name = {}) &&;

    bool await_ready() const { return false; }
    void await_resume() const;

    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
        handle_.promise().strand = caller.promise().strand;
        handle_.promise().caller = caller;
        return handle_;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

    std::coroutine_handle<promise_type> handle_;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(const std::shared_ptr<Strand>& strand) : strand_(strand) {}

    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<Strand> strand_;
};

}  // namespace Engine
