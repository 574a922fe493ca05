/*
 * Holds what callers ask of bodies and joints until the physics world takes it up. The setters
 * write velocity_ and spin_ and raise pushed_; PhysicsWorld::Step hands both to Bullet, and
 * MoveObjects later writes the solver's result back into the same fields. Enabling only registers
 * a component, and the Bullet objects are built at a later sync.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace Engine {

RigidBody::RigidBody() : state_(std::make_unique<BodyState>()) {
    state_->body = this;
}

RigidBody::~RigidBody() = default;

void RigidBody::Describe(Fields& fields) {
    fields("kinematic", kinematic_);
    fields("mass", mass);
    fields("friction", friction);
    fields("bounce", bounce);
    fields("drag", drag);
    fields("angularDrag", angularDrag);
    fields("gravity", gravity);
    fields("upright", upright);
    fields.Expect(mass > 0, "mass", "a positive number");
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    // The flag must change between Remove and Add, because Add reads it to decide whether the
    // world simulates the body.
    if (live()) Runtime::Get<PhysicsWorld>().Remove(*this);
    kinematic_ = kinematic;
    velocity_ = spin_ = Vec3(0);
    if (live()) Runtime::Get<PhysicsWorld>().Add(*this);
}

// A waiting push counts as awake, since the next step will activate the body. Without a Bullet
// body the answer is false.
bool RigidBody::IsAsleep() const {
    return state_->rigid && !state_->rigid->isActive() && !pushed_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (kinematic_) return;
    velocity_ = velocity;
    pushed_ = true;
}

void RigidBody::SetAngularVelocity(Vec3 degreesPerSecond) {
    if (kinematic_) return;
    spin_ = glm::radians(degreesPerSecond);
    pushed_ = true;
}

void RigidBody::AddImpulse(Vec3 impulse) {
    SetVelocity(velocity_ + impulse / mass);
}

void RigidBody::AddVelocityAt(Vec3 change, Vec3 point) {
    SetVelocity(velocity_ + change);
    // The turning part needs a real impulse, so the mass is multiplied in; the inverse inertia
    // tensor divides it out again. The lever arm runs from the centre of mass, not from the
    // object's origin.
    Runtime::Get<PhysicsWorld>().ApplyAngularImpulse(*this, [&](const btRigidBody& rigid) {
        return (ToBullet(point) - rigid.getCenterOfMassPosition()).cross(ToBullet(change * mass));
    });
}

void RigidBody::AddForce(Vec3 force) {
    // A force of 10 on a mass of 2 adds 5 times the step's length to the speed. A lasting force
    // has to be added again in each step.
    AddImpulse(force * Time::fixedStep);
}

void RigidBody::AddTorque(Vec3 torque) {
    Runtime::Get<PhysicsWorld>().ApplyAngularImpulse(
        *this, [&](const btRigidBody&) { return ToBullet(torque * Time::fixedStep); });
}

void RigidBody::OnEnable() {
    Runtime::Get<PhysicsWorld>().Add(*this);
}

void RigidBody::OnDisable() {
    Runtime::Get<PhysicsWorld>().Remove(*this);
    velocity_ = spin_ = Vec3(0);
}

Joint::Joint() : state_(std::make_unique<JointState>()) {}

Joint::~Joint() = default;

void Joint::Describe(Fields& fields) {
    fields("connectedBody", connectedBody);
    fields("anchor", anchor);
    fields("axis", axis);
    fields("swing", swing);
    fields("twist", twist);
    fields("hinge", hinge);
    fields.Expect(glm::length(axis) > 0, "axis", "a direction");
    fields.Expect(!hinge || hinge->x <= hinge->y, "hinge", "the least angle first");
    fields.AfterLinking([this, data = fields.data()] {
        if (!connectedBody && object().parent()) connectedBody = object().parent()->GetAbove<RigidBody>();
        if (!connectedBody || !object().Get<RigidBody>()) data.Fail("expected a RigidBody here and one to connect to");
    });
}

void Joint::OnCreate() {
    if (!connectedBody) return;
    const Transform& other = connectedBody->transform();
    // Turns the frame's x axis onto the joint's axis. The anchor is scaled here because body poses
    // hold only position and rotation.
    state_->own = btTransform(shortestArcQuat(btVector3(1, 0, 0), ToBullet(axis).normalized()),
                              ToBullet(anchor * transform().scale()));
    // The same frame seen from the other body. The two coincide in the world at this moment, which
    // makes this pose the zero of the limits.
    state_->connected = ToBullet(other.position(), other.rotation())
                            .inverseTimes(ToBullet(transform().position(), transform().rotation()) * state_->own);
}

void Joint::OnEnable() {
    Runtime::Get<PhysicsWorld>().Add(*this);
}

void Joint::OnDisable() {
    Runtime::Get<PhysicsWorld>().Remove(*this);
}

}  // namespace Engine
