/*
 * Runs delayed calls and resumes waiting strands from two hooks, one in the Routines phase and one
 * at the end of the frame. Callbacks may add, cancel or stop entries while a list is being worked
 * through, so each pass takes entries out or copies them before running foreign code. Stopping a
 * strand only ends it; Poll later removes finished ones from the list.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

Scheduler::Scheduler() {
    Runtime::On(Phase::Routines, this, [this] {
        RunDueCalls();
        Poll(Strand::Poll::EachFrame);
    });
    Runtime::On(Phase::EndOfFrame, this, [this] { Poll(Strand::Poll::EndOfFrame); });
}

void Scheduler::StopRoutines(const Object* owner, Name name) {
    StopWhere([&](const Strand& strand) {
        return strand.owner_ == owner && strand.kind_ == Strand::Kind::Routine && (!name || strand.name_ == *name);
    });
}

void Scheduler::CallLater(const Object* owner, std::string name, float seconds, std::function<void()> call) {
    // Due in game time, so a hold or a slower time scale puts the call off. The running number
    // tells calls made during a pass from older ones.
    calls_.push_back({owner, std::move(name), Time::Now() + seconds, callsMade_++, std::move(call)});
}

bool Scheduler::IsCallPending(const Object* owner, std::string_view name) const {
    return std::ranges::any_of(calls_,
                               [&](const DelayedCall& call) { return call.owner == owner && call.name == name; });
}

void Scheduler::CancelCalls(const Object* owner, Name name) {
    // What a call has captured may come back here when it is destroyed, so the list is put in order first.
    const auto kept = [&](const DelayedCall& call) { return call.owner != owner || (name && call.name != *name); };
    if (std::ranges::all_of(calls_, kept)) return;
    // Stable, because RunDueCalls settles equal due times by position in the list.
    const auto tail = std::stable_partition(calls_.begin(), calls_.end(), kept);
    // Destroyed when the function returns, after the erase, so the destructors of captured values
    // meet a list that no longer has these calls.
    const std::vector<DelayedCall> cancelled(std::make_move_iterator(tail), std::make_move_iterator(calls_.end()));
    calls_.erase(tail, calls_.end());
}

void Scheduler::Drop(const Object* owner) {
    CancelCalls(owner);
    StopWhere([owner](const Strand& strand) { return strand.owner_ == owner; });
    // Finished strands can stay in the list until the next Poll, so their pointers to the
    // departing owner are cleared as well.
    for (const auto& strand : strands_) {
        if (strand->owner_ == owner) strand->owner_ = nullptr;
    }
}

void Scheduler::DropAll() {
    // The member is empty before the old calls are destroyed, in case their captured values come
    // back here.
    std::exchange(calls_, {});
    StopWhere([](const Strand&) { return true; });
}

void Scheduler::StopWhere(const std::function<bool(const Strand&)>& matches) {
    // All are marked before the first is unwound: a dropped task must not wake a sibling that awaits it.
    std::vector<std::shared_ptr<Strand>> stopping;
    for (const auto& strand : strands_) {
        if (strand->finished() || !matches(*strand)) continue;
        strand->stopped_ = true;
        stopping.push_back(strand);
    }
    for (const auto& strand : stopping) strand->Stop();
}

void Scheduler::RunDueCalls() {
    const double now = Time::Now() + Clock::tolerance;
    // A call made by another call waits for the next frame, or two of them could keep each other going for ever.
    const std::int64_t firstNew = callsMade_;
    // Searches from the start each time, because the call just run may have added or cancelled
    // others and made iterators invalid. With due times 2.0, 1.5 and 1.5, the second runs first,
    // then the third, then the first.
    while (true) {
        auto next = calls_.end();
        for (auto call = calls_.begin(); call != calls_.end(); ++call) {
            if (call->due <= now && call->order < firstNew && (next == calls_.end() || call->due < next->due))
                next = call;
        }
        if (next == calls_.end()) return;
        // Moved out and erased before it runs, so it no longer counts as pending and may schedule
        // itself again under the same name.
        const DelayedCall due = std::move(*next);
        calls_.erase(next);
        Log::Guarded(*due.owner, due.call);
    }
}

void Scheduler::Poll(Strand::Poll poll) {
    const std::int64_t frame = Time::Frame();
    // A copy, since a resumed strand may start others, which then wait for a later pass.
    std::vector<std::shared_ptr<Strand>> waiting;
    for (const auto& strand : strands_) {
        if (strand->poll_ == poll) waiting.push_back(strand);
    }
    for (const auto& strand : waiting) {
        // Checked again, as a strand resumed earlier in this pass may have stopped this one or
        // changed what it waits for.
        if (strand->finished() || strand->poll_ != poll) continue;
        // A strand that began its wait in this frame is left until the next, so a wait for each
        // frame cannot end in the frame it started.
        if (poll == Strand::Poll::EachFrame && strand->suspendedInFrame_ == frame) continue;
        try {
            if (strand->ready_()) strand->Resume();
        } catch (...) {
            Log::CurrentException(strand->OwnerName());
            // An exception from the wait's condition or from resuming ends this strand alone, and
            // the others still get their turn.
            strand->Stop();
        }
    }
    std::erase_if(strands_, [](const auto& strand) { return strand->finished(); });
}

}  // namespace Engine
