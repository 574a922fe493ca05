#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace Engine {

struct BodyState;
struct JointState;

/// Makes the colliders at and below its object one body. A dynamic body moves its object, and may be put elsewhere
/// through the transform; a kinematic one follows its object. Fast bodies are always swept, so none tunnels.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;
    void Describe(Fields& fields) override;

    bool isKinematic() const { return kinematic_; }
    /// Either way the body starts at rest.
    void SetKinematic(bool kinematic);

    Vec3 velocity() const { return velocity_; }
    /// Degrees a second about each world axis.
    Vec3 angularVelocity() const { return glm::degrees(spin_); }
    bool IsAsleep() const;

    // A kinematic body ignores all of these.
    void SetVelocity(Vec3 velocity);
    void SetAngularVelocity(Vec3 degreesPerSecond);
    void AddImpulse(Vec3 impulse);
    /// A push at a point that does not depend on the mass.
    void AddVelocityAt(Vec3 change, Vec3 point);
    /// Forces and torques act for one fixed step.
    void AddForce(Vec3 force);
    void AddTorque(Vec3 torque);

    // Read when the body becomes dynamic.
    float mass = 1;
    float friction = 0.7f;
    float bounce = 0.25f;
    float drag = 0.02f;  ///< The share of its speed that it loses in a second.
    float angularDrag = 0.4f;
    bool gravity = true;
    bool upright = false;  ///< Contacts never turn it.

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    bool kinematic_ = false;
    bool pushed_ = false;
    Vec3 velocity_{0};
    Vec3 spin_{0};
    std::unique_ptr<BodyState> state_;
};

/// Ties its object's rigid body to another, as the bones of a ragdoll are. Limits count from the pose in which the
/// two were created. Tied bodies do not collide with each other.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;
    void Describe(Fields& fields) override;

    Ref<RigidBody> connectedBody;  ///< By default the nearest one above.
    Vec3 anchor{0};
    Vec3 axis = Axis::up;       ///< Along the limb; for a hinge, its pin.
    float swing = 45;           ///< Degrees away from the axis.
    float twist = 20;           ///< Degrees about it, either way.
    std::optional<Vec2> hinge;  ///< Makes it a hinge with this least and greatest angle.

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    std::unique_ptr<JointState> state_;
};

}  // namespace Engine
