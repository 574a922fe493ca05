/*
 * Keeps the systems of a run and drives its frames. Each system type gets a slot number on first
 * use, which indexes the table that Find and Adopt work on. Code joins a frame by registering a
 * hook with On, and Step advances the clock and then runs the hooks phase by phase. Work from
 * other threads waits in a locked queue until Step takes it over.
 */
#include "engine/core/runtime.h"

#include <atomic>

#include "engine/core/build_info.h"
#include "engine/core/clock.h"
#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

/// After a hitch the simulation falls behind rather than making the next frame longer still.
constexpr int mostFixedStepsPerFrame = 6;

Runtime* current = nullptr;

}  // namespace

void MainThread::Post(std::function<void()> work) const {
    const std::scoped_lock lock(queue_->mutex);
    queue_->work.push_back(std::move(work));
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (current) throw std::logic_error("there is already a runtime");
    // Set before any system is made, because Get and the constructors of systems reach the runtime
    // through Current.
    current = this;
    if (options_.contentDirs.empty()) options_.contentDirs = {std::filesystem::path(BuildInfo::sourceDir) / "content"};
    if (options_.bakedDir.empty()) options_.bakedDir = BuildInfo::bakedDir;
    Get<Clock>();
    Get<Scheduler>();
    Get<World>();
}

Runtime::~Runtime() {
    shuttingDown_ = true;
    Get<World>().DestroyEverything();
    Get<Scheduler>().DropAll();
    // The list is read afresh in each round, so a system that is first made during the teardown is
    // destroyed too.
    while (!creationOrder_.empty()) {
        const std::size_t slot = creationOrder_.back();
        creationOrder_.pop_back();
        // The slot is already null when the system's destructor runs, so a TryGet for it from
        // there finds nothing rather than a half-destroyed object.
        std::exchange(systems_[slot], nullptr);
    }
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("there is no runtime");
    return *current;
}

std::size_t Runtime::NextSlot() {
    // The numbers belong to the process and outlast a runtime. A later runtime may therefore fill
    // slot 5 first, and its table has null entries for the slots below.
    static std::atomic<std::size_t> slots;
    return slots++;
}

Object* Runtime::Find(std::size_t slot) {
    return current && slot < current->systems_.size() ? current->systems_[slot].get() : nullptr;
}

Object& Runtime::Adopt(std::size_t slot, std::unique_ptr<Object> system) {
    if (Find(slot)) throw std::logic_error(system->DebugName() + " is already installed");
    if (slot >= systems_.size()) systems_.resize(slot + 1);
    creationOrder_.push_back(slot);
    systems_[slot] = std::move(system);
    return *systems_[slot];
}

void Runtime::On(Phase phase, const Object* owner, std::function<void()> callback) {
    // Each hook has its own allocation, so the one being called stays where it is when its
    // callback adds another and the vector grows.
    Current().hooks_[static_cast<std::size_t>(phase)].push_back(
        std::make_unique<Hook>(owner, owner->lifetime(), std::move(callback)));
}

void Runtime::Step(float realSeconds) {
    Clock& clock = Get<Clock>();
    clock.Advance(realSeconds);

    Run(Phase::Input);
    RunPosted();
    Run(Phase::Posted);
    // Outside Run, so that bad content ends the program instead of leaving it in an empty scene.
    Get<World>().LoadPendingScene();
    Run(Phase::SceneLoad);
    Run(Phase::Pointer);

    // Time beyond six steps is dropped, not saved up: after a frame of half a second, 6 steps run
    // instead of 30.
    unsteppedSeconds_ = std::min<double>(unsteppedSeconds_ + clock.delta, mostFixedStepsPerFrame * Time::fixedStep);
    // The tolerance keeps a rounding error from putting off a step that is due, and can leave the
    // remainder slightly below zero. A delta of 0.04 s runs two steps and carries about 0.0067 s
    // over.
    for (; unsteppedSeconds_ >= Time::fixedStep - Clock::tolerance; unsteppedSeconds_ -= Time::fixedStep) {
        Run(Phase::FixedStep);
    }

    // Follows the order of the enum, so a phase added after Update is run without a change here,
    // while one added before it needs its own call above.
    for (auto phase = static_cast<std::size_t>(Phase::Update); phase < hooks_.size(); ++phase) {
        Run(static_cast<Phase>(phase));
    }
}

void Runtime::Run(Phase phase) {
    auto& hooks = hooks_[static_cast<std::size_t>(phase)];
    // By index: a hook may make a system that adds its own.
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        const Hook& hook = *hooks[i];
        if (*hook.alive) Log::Guarded(*hook.owner, hook.callback);
    }
    // Hooks of dead owners go after the loop, since erasing inside it would shift the indices.
    std::erase_if(hooks, [](const auto& hook) { return !*hook->alive; });
}

void Runtime::RunPosted() {
    std::vector<std::function<void()>> posted;
    {
        // The lock covers just the swap. Work that posts again can then take the mutex, and what
        // it posts runs in the next frame.
        const std::scoped_lock lock(mainThread_.queue_->mutex);
        posted.swap(mainThread_.queue_->work);
    }
    for (const auto& work : posted) {
        try {
            work();
        } catch (...) {
            Log::CurrentException("work posted to the main thread");
        }
    }
}

}  // namespace Engine
