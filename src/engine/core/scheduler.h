#pragma once

#include <optional>
#include <vector>

#include "engine/core/coroutine.h"

namespace Engine {

/// Keeps the waiting routines, tasks and delayed calls, and runs those that are due, oldest first.
class Scheduler : public Object {
public:
    /// Without a name, all of the owner's.
    using Name = std::optional<std::string_view>;

    Scheduler();

    void Add(std::shared_ptr<Strand> strand) { strands_.push_back(std::move(strand)); }
    void StopRoutines(const Object* owner, Name name = {});

    void CallLater(const Object* owner, std::string name, float seconds, std::function<void()> call);
    bool IsCallPending(const Object* owner, std::string_view name) const;
    void CancelCalls(const Object* owner, Name name = {});

    /// Ends everything that an object owns.
    void Drop(const Object* owner);
    void DropAll();

private:
    struct DelayedCall {
        const Object* owner;
        std::string name;
        double due;
        std::int64_t order;
        std::function<void()> call;
    };

    void RunDueCalls();
    void Poll(Strand::Poll poll);
    void StopWhere(const std::function<bool(const Strand&)>& matches);

    std::vector<std::shared_ptr<Strand>> strands_;
    std::vector<DelayedCall> calls_;
    std::int64_t callsMade_ = 0;
};

}  // namespace Engine
