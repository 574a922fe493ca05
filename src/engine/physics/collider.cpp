/*
 * Turns the fields of colliders into shapes and keeps the PhysicsWorld informed of them. Switching
 * a collider on or off adds or removes it there, while a change of shape, trigger, layer or parent
 * goes through Reshape(), which invalidates it if it is live. Shape::Scaled() works out a shape
 * under an object's scale, and body() finds the rigid body that a collider belongs to.
 */
#include "engine/physics/collider.h"

#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/type_registry.h"

namespace Engine {

Shape Shape::Scaled(Vec3 scale) const {
    Shape scaled = *this;
    scaled.center = center * scale;
    if (kind == Kind::Hull) {
        scaled.rotation = noRotation;
        // About the mean of its points, so that its centre is inside it as every other shape's is.
        const Vec3 mean = std::reduce(points.begin(), points.end(), Vec3(0)) / float(points.size());
        // The centre gains what the points lose, so each point still ends up at (center + rotation
        // * point) * scale. The mean needs at least one point.
        scaled.center += rotation * mean * scale;
        for (Vec3& point : scaled.points) point = rotation * (point - mean) * scale;
        return scaled;
    }
    const Mat3 axes = glm::mat3_cast(rotation);
    // Each extent grows by the stretch along its own turned axis. Under a scale of (2, 1, 1), a
    // box turned 90 degrees about y doubles its z extent and keeps its x.
    for (int axis = 0; axis < 3; ++axis) scaled.size[axis] *= glm::length(axes[axis] * scale);
    // Round things stay round.
    if (kind != Kind::Box) scaled.size.x = scaled.size.z = std::max(scaled.size.x, scaled.size.z);
    if (kind == Kind::Sphere) scaled.size = Vec3(std::max(scaled.size.x, scaled.size.y));
    return scaled;
}

Collider::Collider() : state_(std::make_unique<ColliderState>()) {
    state_->collider = this;
}

// Defined here because deleting the state needs the complete ColliderState, which the header only
// declares.
Collider::~Collider() = default;

void Collider::Describe(Fields& fields) {
    fields("trigger", trigger_);
    fields("navigation", navigation);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    // Comes before the assignment, so the world is told while the collider still has its old role.
    if (live()) Runtime::Get<PhysicsWorld>().Disturb(*state_);
    trigger_ = trigger;
    Reshape();
}

RigidBody* Collider::body() const {
    for (const SceneObject* above = &object(); above; above = above->parent()) {
        // A driver is not a part of the kart.
        if (above->Get<CharacterController>()) return nullptr;
        // A body that is switched off is passed over, and the search goes on to the parents. The
        // character test comes first, so a character's own object yields no body either.
        if (RigidBody* body = above->Get<RigidBody>(); body && body->live()) return body;
    }
    return nullptr;
}

bool Collider::isFixed() const {
    const RigidBody* owner = body();
    return !owner || owner->isKinematic();
}

void Collider::Reshape() {
    if (live()) Runtime::Get<PhysicsWorld>().Invalidate(*this);
}

void Collider::OnEnable() {
    Runtime::Get<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    Runtime::Get<PhysicsWorld>().Remove(*this);
}

void Collider::OnLayerChanged() {
    Reshape();
}

void Collider::OnParentChanged() {
    Reshape();
}

void PrimitiveCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("center", shape_.center);
    if (Vec3 angles; fields("rotation", angles)) shape_.rotation = FromEuler(angles);
}

void PrimitiveCollider::DescribeRound(Fields& fields, bool hasHeight) {
    // The qualified name matters: a virtual call would come back here through the subclass's
    // Describe() without end.
    PrimitiveCollider::Describe(fields);
    float radius = shape_.size.x / 2;
    fields("radius", radius);
    fields.Expect(radius > 0, "radius", "a positive number");
    // Rebuilt before the height is read, which then goes straight into size.y: radius 0.3 and
    // height 1.8 give (0.6, 1.8, 0.6). A sphere's y is its diameter.
    shape_.size = {2 * radius, hasHeight ? shape_.size.y : 2 * radius, 2 * radius};
    if (hasHeight) fields("height", shape_.size.y);
    fields.Expect(shape_.size.y > 0, "height", "a positive number");
}

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : PrimitiveCollider(Shape::Kind::Box) {
    shape_ = Shape::Box(center, size);
}

void BoxCollider::Describe(Fields& fields) {
    PrimitiveCollider::Describe(fields);
    fields("size", shape_.size);
    fields.Expect(glm::all(glm::greaterThan(shape_.size, Vec3(0))), "size", "positive extents");
}

void SphereCollider::Describe(Fields& fields) {
    DescribeRound(fields, false);
}

void CapsuleCollider::Describe(Fields& fields) {
    DescribeRound(fields, true);
}

void CylinderCollider::Describe(Fields& fields) {
    DescribeRound(fields, true);
}

void HullCollider::Describe(Fields& fields) {
    PrimitiveCollider::Describe(fields);
    fields("points", shape_.points);
    // Fewer than four points cannot enclose a volume.
    fields.Expect(shape_.points.size() >= 4, "points", "at least four points");
}

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Add<BoxCollider, SphereCollider, CapsuleCollider, CylinderCollider, HullCollider, RigidBody, Joint,
              CharacterController, VehicleController>();
    // Making the world reads its settings.
    types.AddCheck([](std::vector<std::string>&) { Runtime::Get<PhysicsWorld>(); });
}

}  // namespace Engine
