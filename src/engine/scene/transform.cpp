/*
 * Keeps each object's pose relative to its parent and derives the world pose from it. Setters
 * change local values and mark the transform and all below it stale; Refresh works the world pose
 * out again and clears the mark.
 */
#include "engine/scene/transform.h"

#include <utility>

#include "engine/scene/scene_object.h"

namespace Engine {

void Transform::SetLocalPosition(Vec3 position) {
    // Setting the same value again keeps the world pose of the whole subtree.
    if (std::exchange(localPosition_, position) != position) Invalidate();
}

void Transform::SetLocalRotation(Quat rotation) {
    if (std::exchange(localRotation_, rotation) != rotation) Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
    if (std::exchange(localScale_, scale) != scale) Invalidate();
}

void Transform::SetPosition(Vec3 position) {
    const SceneObject* parent = object_.parent();
    // Below a parent at x = 10 with scale 2 and no rotation, world x = 14 becomes local 2.
    SetLocalPosition(parent ? parent->transform().ToLocal(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    const SceneObject* parent = object_.parent();
    // Normalized so that rounding errors do not build up over repeated turns.
    SetLocalRotation(glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * rotation : rotation));
}

void Transform::SetPose(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(Vec3 point) {
    const Vec3 direction = Normalized(point - position());
    // A point at the object's own position gives no direction, so the rotation stays.
    if (direction != Vec3(0)) SetForward(direction);
}

Vec3 Transform::ToWorld(Vec3 localPoint) const {
    return matrix() * Vec4(localPoint, 1);
}

Vec3 Transform::ToLocal(Vec3 worldPoint) const {
    const Mat3 axes(matrix());
    // Something scaled to nothing has no inverse.
    if (glm::determinant(axes) == 0) return Vec3(0);
    return glm::inverse(axes) * (worldPoint - position());
}

void Transform::Refresh() const {
    const Mat3 axes = glm::mat3_cast(localRotation_);
    world_.matrix = Mat4(Vec4(axes[0] * localScale_.x, 0), Vec4(axes[1] * localScale_.y, 0),
                         Vec4(axes[2] * localScale_.z, 0), Vec4(localPosition_, 1));
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    if (const SceneObject* parent = object_.parent()) {
        const WorldPose& above = parent->transform().World();
        world_.matrix = above.matrix * world_.matrix;
        world_.rotation = above.rotation * world_.rotation;
        // Multiplied per axis, apart from the matrix. Below a rotated parent with uneven scale the
        // matrix can skew, which this vector cannot express.
        world_.scale *= above.scale;
    }
    // Rises with each refresh, so a remembered number shows whether the pose was worked out again.
    ++world_.version;
    stale_ = false;
}

void Transform::Invalidate() {
    // Below a stale transform all are stale already.
    if (std::exchange(stale_, true)) return;
    for (const SceneObject* child : object_.children()) child->transform().Invalidate();
}

}  // namespace Engine
