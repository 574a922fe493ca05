#pragma once

#include "engine/physics/contacts.h"

namespace Engine {

/// Drives its object's rigid body like a small kart: it stays upright, rides over kerbs and glances off walls. The
/// object's origin is on the ground, and its colliders begin a kerb's height above that.
class VehicleController : public Component, public CollisionListener {
public:
    void Describe(Fields& fields) override;

    /// The inputs hold until the next call. Steering is -1 (left) to 1. Of the acceleration 0 to 1 counts, and of the
    /// foot brake -1 to 0, which brakes and then reverses; so one stick axis can feed both. The hand brake is 0 to 1.
    void Move(float steering, float acceleration, float footBrake, float handBrake);

    /// In km/h, never negative. In the callbacks of a crash it is still the speed of the impact.
    float currentSpeed() const;
    /// How far the front wheels are turned, in degrees.
    float steerAngle() const { return steering_ * maxSteerAngle; }

    float topSpeed = 20;        ///< km/h
    float reverseSpeed = 9;     ///< km/h
    float acceleration = 4.5f;  ///< m/s² from rest
    float braking = 10;         ///< m/s²
    float maxSteerAngle = 35;
    float wheelBase = 1.1f;
    float track = 0.8f;

protected:
    void OnCreate() override;
    void OnCollisionStay(const Collision& collision) override;

private:
    void Drive();
    std::optional<float> GroundHeight() const;
    float NextSpeed(float speed) const;
    float TurnRate(float speed) const;

    Ref<RigidBody> body_;
    float wantedSteering_ = 0;
    float throttle_ = 0;
    float handBrake_ = 0;
    float steering_ = 0;
    float speed_ = 0;
    Vec3 wallNormal_{0};
};

}  // namespace Engine
