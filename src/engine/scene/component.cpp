/*
 * Passes a component's requests on to the World and the Scheduler, with the component itself as
 * the owner, so that names and cancelling apply to its own routines and calls.
 */
#include "engine/scene/component.h"

#include "engine/core/runtime.h"
#include "engine/core/scheduler.h"
#include "engine/scene/world.h"

namespace Engine {

std::string Component::DebugName() const {
    return object_ ? fmt::format("{} on {}", Object::DebugName(), object_->Path()) : Object::DebugName();
}

void Component::SetEnabled(bool enabled) {
    // The new value is stored before the World is told, and setting the same value again does
    // nothing. Before the component is created only the flag changes.
    if (std::exchange(enabled_, enabled) != enabled && created_) World::SyncEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return StartRoutine({}, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
    // The caller gets an empty handle here, and the routine is discarded rather than kept for
    // later.
    if (!object_->active()) return {};
    return RoutineHandle(std::move(routine).Start(this, std::move(name)));
}

void Component::StopRoutine(std::string_view name) {
    Runtime::Get<Scheduler>().StopRoutines(this, name);
}

void Component::StopAllRoutines() {
    Runtime::Get<Scheduler>().StopRoutines(this);
}

void Component::CallLater(std::string name, float seconds, std::function<void()> call) {
    Runtime::Get<Scheduler>().CallLater(this, std::move(name), seconds, std::move(call));
}

bool Component::IsCallPending(std::string_view name) const {
    return Runtime::Get<Scheduler>().IsCallPending(this, name);
}

void Component::CancelCall(std::string_view name) {
    Runtime::Get<Scheduler>().CancelCalls(this, name);
}

void Component::CancelAllCalls() {
    Runtime::Get<Scheduler>().CancelCalls(this);
}

}  // namespace Engine
