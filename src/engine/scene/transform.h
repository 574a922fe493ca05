#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class SceneObject;

/// The pose of a scene object. Without "local", everything is in world space.
class Transform : public Object {
public:
    explicit Transform(SceneObject& object) : object_(object) {}

    SceneObject& object() const { return object_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localEuler() const { return ToEuler(localRotation_); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEuler(Vec3 angles) { SetLocalRotation(FromEuler(angles)); }
    void SetLocalScale(Vec3 scale);

    Vec3 position() const { return matrix()[3]; }
    Quat rotation() const { return World().rotation; }
    Vec3 euler() const { return ToEuler(rotation()); }
    /// The product of the scales down to here; exact unless a stretched parent has a turned child.
    Vec3 scale() const { return World().scale; }
    const Mat4& matrix() const { return World().matrix; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEuler(Vec3 angles) { SetRotation(FromEuler(angles)); }
    void SetPose(Vec3 position, Quat rotation);

    Vec3 forward() const { return rotation() * Axis::forward; }
    Vec3 right() const { return rotation() * Axis::right; }
    Vec3 up() const { return rotation() * Axis::up; }
    void SetForward(Vec3 direction) { SetRotation(LookRotation(direction)); }
    void LookAt(Vec3 point);

    Vec3 ToWorld(Vec3 localPoint) const;
    Vec3 ToLocal(Vec3 worldPoint) const;

    /// Differs from its last reading whenever the world pose may have changed since.
    std::uint32_t version() const { return World().version; }

private:
    friend class SceneObject;

    struct WorldPose {
        Mat4 matrix{1};
        Quat rotation = noRotation;
        Vec3 scale{1};
        std::uint32_t version = 0;
    };

    const WorldPose& World() const {
        if (stale_) Refresh();
        return world_;
    }
    void Refresh() const;
    void Invalidate();

    SceneObject& object_;
    Vec3 localPosition_{0};
    Quat localRotation_ = noRotation;
    Vec3 localScale_{1};
    mutable WorldPose world_;
    mutable bool stale_ = true;
};

}  // namespace Engine
