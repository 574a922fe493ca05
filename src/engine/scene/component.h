#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

namespace Engine {

/// A behaviour on a scene object. It gets its fields, then its injections, then, once its object is first active,
/// OnCreate, OnEnable, OnStart (before its first frame), OnUpdate, OnLateUpdate, OnDisable and OnDestroy. Of objects
/// that become active together, all are created before any is enabled, in the order in which they were written.
/// Others may call a component before its OnCreate, and while its object is inactive.
class Component : public Object {
public:
    /// Declares fields and injections. A subclass calls its base's first. Content may also give `enabled: false`.
    virtual void Describe(Fields&) {}

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    std::string DebugName() const override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Between OnEnable and OnDisable.
    bool live() const { return live_; }
    /// The real time at which it last became live.
    double liveSince() const { return liveSince_; }

    /// Runs a routine up to its first wait. On an inactive object it is not started.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    /// Calls back after a while of game time, even if the object is inactive by then.
    void CallLater(std::string name, float seconds, std::function<void()> call);

    template <class Self, class Result>
    void CallLater(std::string name, float seconds, Result (Self::*method)()) {
        CallLater(std::move(name), seconds, [this, method] { (static_cast<Self*>(this)->*method)(); });
    }

    bool IsCallPending(std::string_view name) const;
    void CancelCall(std::string_view name);
    void CancelAllCalls();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only follows an OnCreate. Everything that is destroyed along with this component still exists.
    virtual void OnDestroy() {}
    /// The object's layer, or the parent of the object or of an ancestor, has changed. Only after OnCreate.
    virtual void OnLayerChanged() {}
    virtual void OnParentChanged() {}

private:
    friend class World;
    friend class SceneObject;
    friend class ObjectLoader;

    // Most components override neither; these defaults take them off the frame's lists.
    virtual void OnUpdate() { updates_ = false; }
    virtual void OnLateUpdate() { lateUpdates_ = false; }

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    double liveSince_ = 0;
    bool started_ = false;
    bool destroyed_ = false;
    bool updates_ = true;
    bool lateUpdates_ = true;
};

}  // namespace Engine
