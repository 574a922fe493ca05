/*
 * Drives coroutines through strands, each owning the outermost frame and remembering the innermost
 * point to resume. Starting one registers it with the scheduler and runs it to its first wait; a
 * wait calls Suspend, and a later Resume goes on from there. A task's state outlives its frame and
 * wakes the strands waiting for it when the frame is destroyed.
 */
#include "engine/core/coroutine.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scheduler.h"
#include "engine/core/task.h"

namespace Engine {

std::shared_ptr<Strand> Strand::Create(Kind kind, std::coroutine_handle<> root, const Object* owner, std::string name) {
    auto strand = std::make_shared<Strand>();
    strand->kind_ = kind;
    strand->owner_ = owner;
    strand->name_ = std::move(name);
    strand->root_ = strand->resumeAt_ = root;
    Runtime::Get<Scheduler>().Add(strand);
    return strand;
}

void Strand::Resume() {
    if (finished() || stopped_ || running_) return;
    // The coroutine may drop the last outside reference to its own strand while it runs.
    const auto keepAlive = shared_from_this();
    if (!Runtime::Current().shuttingDown()) {
        // Cleared first, so the strand is polled again only if the coroutine suspends with a new
        // poll mode.
        poll_ = Poll::Never;
        running_ = true;
        resumeAt_.resume();
        running_ = false;
        // The root decides, since resumeAt_ may belong to a nested routine. A Stop made during the
        // run also takes effect here.
        if (!root_.done() && !stopped_) return;
    }
    Release();
}

void Strand::Stop() {
    stopped_ = true;
    // A frame must not be destroyed while it executes, so a running strand is only marked.
    if (!running_) Release();
}

void Strand::Suspend(std::coroutine_handle<> at, Poll poll, std::function<bool()> ready) {
    resumeAt_ = at;
    poll_ = poll;
    ready_ = std::move(ready);
    suspendedInFrame_ = Time::Frame();
}

void Strand::Release() {
    poll_ = Poll::Never;
    // The handle is emptied before the frame goes, so destructors that call back into this strand
    // find it finished. Awaited routines held in the frame are destroyed along with it.
    if (root_) std::exchange(root_, {}).destroy();
}

std::string Strand::OwnerName() const {
    return owner_ ? owner_->DebugName() : "a task";
}

Wait NextFrame() {
    return {};
}

Wait EndOfFrame() {
    return {Strand::Poll::EndOfFrame};
}

Wait WaitSeconds(float seconds, CancellationToken token) {
    // Due slightly early, so that rounding in the summed frame times does not cost an extra frame.
    return WaitUntil([due = Time::Now() + seconds - Clock::tolerance] { return Time::Now() >= due; }, std::move(token));
}

Wait WaitRealSeconds(float seconds, CancellationToken token) {
    return WaitUntil([due = Time::RealNow() + seconds - Clock::tolerance] { return Time::RealNow() >= due; },
                     std::move(token));
}

Wait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return {Strand::Poll::EachFrame, std::move(condition), std::move(token)};
}

void Routine::promise_type::unhandled_exception() {
    // An awaited routine keeps the error for await_resume to rethrow in its caller; a started one
    // has nobody to pass it to.
    if (caller) {
        error = std::current_exception();
    } else {
        Log::CurrentException(strand->OwnerName());
    }
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::shared_ptr<Strand> Routine::Start(const Object* owner, std::string name) && {
    // Ownership moves to the strand, so this object's destructor leaves the frame alone.
    const auto handle = std::exchange(handle_, {});
    auto strand = Strand::Create(Strand::Kind::Routine, handle, owner, std::move(name));
    // Must be set before Resume, because the first wait reaches the strand through the promise.
    handle.promise().strand = strand.get();
    strand->Resume();
    return strand;
}

void Routine::await_resume() const {
    if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

bool RoutineHandle::IsRunning() const {
    const auto strand = strand_.lock();
    return strand && !strand->finished();
}

void RoutineHandle::Stop() {
    if (const auto strand = std::exchange(strand_, {}).lock()) strand->Stop();
}

namespace Detail {

TaskState::~TaskState() {
    // An error that no one collected through RethrowError is logged when the last holder lets go.
    if (!error || errorSeen) return;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        Log::CurrentException(errorContext);
    }
}

void TaskState::Finish() {
    done = true;
    // The list is taken out first, as a resumed strand may change it.
    for (const auto& waiter : std::exchange(waiters, {})) {
        if (const auto strand = waiter.lock()) strand->Resume();
    }
}

void TaskState::Cancel() {
    if (done) return;
    cancelled = true;
    Finish();
}

void TaskState::RethrowError() {
    if (!done) throw std::logic_error("the task has not ended yet");
    if (cancelled) throw OperationCancelled();
    errorSeen = true;
    if (error) std::rethrow_exception(error);
}

void TaskPromiseBase::Launch::await_suspend(std::coroutine_handle<> handle) const {
    const auto started = Strand::Create(Strand::Kind::Task, handle, promise.owner);
    promise.strand = started.get();
    // Comes last: the task may run to its end here and destroy the frame that holds this awaiter.
    started->Resume();
}

// The task ends with its frame, so that whoever awaits it goes on only after its locals are gone.
TaskPromiseBase::~TaskPromiseBase() {
    if (returned || state->error) {
        state->Finish();
    } else {
        // Reached when the task was stopped or ended by OperationCancelled, as neither leaves a
        // result or an error.
        state->Cancel();
    }
}

void TaskPromiseBase::unhandled_exception() {
    try {
        throw;
    } catch (const OperationCancelled&) {
    } catch (...) {
        state->error = std::current_exception();
        state->errorContext = strand->OwnerName();
    }
}

}  // namespace Detail
}  // namespace Engine
