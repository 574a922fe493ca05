#pragma once

#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/coroutine.h"

namespace Engine {
namespace Detail {

/// How a task ended, and who waits for that.
struct TaskState {
    ~TaskState();

    void Finish();
    void Cancel();
    void RethrowError();

    bool done = false;
    bool cancelled = false;
    std::exception_ptr error;
    bool errorSeen = false;
    std::string errorContext;
    std::vector<std::weak_ptr<Strand>> waiters;
};

template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskResult : TaskState {
    std::optional<TaskValue<T>> value;
};

struct TaskPromiseBase {
    struct Launch {
        TaskPromiseBase& promise;

        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) const;
        void await_resume() const {}
    };

    ~TaskPromiseBase();

    Launch initial_suspend() { return {*this}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void unhandled_exception();

    Strand* strand = nullptr;
    const Object* owner = nullptr;
    std::shared_ptr<TaskState> state;
    bool returned = false;
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    void return_value(T value) {
        static_cast<TaskResult<T>&>(*state).value = std::move(value);
        returned = true;
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() { returned = true; }
};

}  // namespace Detail

/// A coroutine with a result. It runs at once up to its first wait, and goes on whether or not anybody keeps or
/// awaits it. Its owner is the Object whose member function it is (or its first parameter, if that is an Object&):
/// it outlives the owner's deactivation, and ends cancelled when the owner is destroyed. An exception that nobody
/// awaits is logged. Take parameters by value, and do not make a capturing lambda a coroutine.
template <class T = void>
class Task {
public:
    struct promise_type : Detail::TaskPromise<T> {
        promise_type() = default;

        template <class First, class... Rest>
            requires std::is_convertible_v<First*, const Object*>
        promise_type(First& first, Rest&...) {
            this->owner = &first;
        }

        Task get_return_object() {
            auto result = std::make_shared<Detail::TaskResult<T>>();
            this->state = result;
            return Task(std::move(result));
        }
    };

    /// An empty task, to assign to later. It counts as done and cancelled.
    Task() : Task(std::make_shared<Detail::TaskResult<T>>()) { state_->Cancel(); }

    bool IsDone() const { return state_->done; }
    bool IsCancelled() const { return state_->cancelled; }

    /// The result of a task that is done; throws what ended it otherwise.
    T Result() const {
        state_->RethrowError();
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }

    bool await_ready() const { return IsDone(); }
    T await_resume() const { return Result(); }

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const {
        Strand& strand = *handle.promise().strand;
        strand.Suspend(handle);
        state_->waiters.push_back(strand.weak_from_this());
    }

private:
    template <class>
    friend class CompletionSource;

    explicit Task(std::shared_ptr<Detail::TaskResult<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<Detail::TaskResult<T>> state_;
};

/// A task completed by hand, on the main thread; those who await it go on inside TrySetResult. Copies share one
/// task, which ends cancelled when the last of them goes without having completed it.
template <class T = void>
class CompletionSource {
public:
    Task<T> task() const { return Task<T>(shared_->state); }
    bool IsDone() const { return shared_->state->done; }

    /// False when the task had already ended.
    bool TrySetResult(Detail::TaskValue<T> value = {}) const {
        if (IsDone()) return false;
        const auto state = shared_->state;  // A waiter may destroy this source.
        state->value = std::move(value);
        state->Finish();
        return true;
    }

    void Cancel() const { std::shared_ptr(shared_->state)->Cancel(); }

private:
    struct Shared {
        ~Shared() { state->Cancel(); }
        std::shared_ptr<Detail::TaskResult<T>> state = std::make_shared<Detail::TaskResult<T>>();
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace Engine
