/*
 * Drives a body by working out its velocity and spin afresh in each fixed step, and leaves
 * collisions to the solver. Move stores the wishes and OnCollisionStay the direction of a wall;
 * Drive combines them with the ground height from four rays and the velocity that the last step
 * left. NextSpeed and TurnRate supply the speed along the heading and the turn. Once the body
 * stands still Drive stops writing to it, so that it can fall asleep.
 */
#include "engine/physics/vehicle_controller.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

constexpr float kmhPerMetreSecond = 3.6f;
constexpr float deadZone = 0.05f;
constexpr float coastingDeceleration = 3.5f;
// Steering runs from -1 to 1, so going from the middle to full lock takes 0.2 seconds.
constexpr float steeringPerSecond = 5;
constexpr float maxTurnRate = 110;
/// With the throttle down it turns at least as it would at this speed, so it can work its way off a wall.
constexpr float leastTurningSpeed = 1.6f;
/// The share of a sideways slide that is left after a step.
constexpr float slideKept = 0.85f;
/// How far above and below the wheels the ground is looked for.
constexpr float suspensionTravel = 0.25f;
constexpr float suspensionStiffness = 20;
constexpr float glanceTurnRate = 150;
/// The cosine of the angle within which a wall counts as met head-on.
constexpr float headOn = 0.92f;

}  // namespace

void VehicleController::Describe(Fields& fields) {
    fields("topSpeed", topSpeed);
    fields("reverseSpeed", reverseSpeed);
    fields("acceleration", acceleration);
    fields("braking", braking);
    fields("maxSteerAngle", maxSteerAngle);
    fields("wheelBase", wheelBase);
    fields("track", track);
    fields.Expect(wheelBase > 0, "wheelBase", "a positive number");
    fields.AfterLinking([this, data = fields.data()] {
        if (!object().Get<RigidBody>()) data.Fail("expected a RigidBody on the same object");
    });
}

void VehicleController::OnCreate() {
    // The world reads these fields when it builds the body, so a later change has no effect until
    // it is built again.
    body_ = object().Require<RigidBody>();
    // Grip, drag and weight are all worked out here.
    body_->upright = true;
    body_->gravity = false;
    body_->friction = body_->drag = body_->angularDrag = 0;
    body_->bounce = 0.15f;
    Runtime::On(Phase::FixedStep, this, [this] { Drive(); });
}

void VehicleController::Move(float steering, float accelerationInput, float footBrake, float handBrake) {
    wantedSteering_ = glm::clamp(steering, -1.0f, 1.0f);
    // The foot brake counts from 0 down to -1, and doubles as reverse. An acceleration of 1 with a
    // foot brake of -0.25 gives 0.75; a positive foot brake does nothing.
    throttle_ = Clamp01(accelerationInput) - Clamp01(-footBrake);
    if (std::abs(throttle_) < deadZone) throttle_ = 0;
    handBrake_ = Clamp01(handBrake);
}

float VehicleController::currentSpeed() const {
    return std::abs(speed_) * kmhPerMetreSecond;
}

void VehicleController::OnCollisionStay(const Collision& collision) {
    // Only surfaces steeper than 60 degrees count as walls. With several walls in one step the
    // last one told wins.
    if (std::abs(collision.normal.y) < 0.5f && collision.other.isFixed()) {
        wallNormal_ = Normalized(Flat(collision.normal));
    }
}

void VehicleController::Drive() {
    if (!live() || !body_) return;
    steering_ = MoveTowards(steering_, wantedSteering_, steeringPerSecond * Time::fixedStep);
    // Setting a velocity would wake the body, so a sleeping one is left alone until there is
    // throttle.
    if (throttle_ == 0 && body_->IsAsleep()) return;

    const Vec3 forward = Normalized(Flat(transform().forward()));
    const Vec3 before = body_->velocity();
    // Negative when rolling backwards. In the air this speed is kept as it is, so throttle and
    // brakes work only on the ground.
    const float rolling = glm::dot(before, forward);
    const Vec3 slide = Flat(before) - forward * rolling;
    const std::optional<float> ground = GroundHeight();
    speed_ = ground ? NextSpeed(rolling) : rolling;

    const float falling = before.y - Runtime::Get<PhysicsWorld>().gravity() * Time::fixedStep;
    float rising = falling;
    // Ground 0.1 above the origin lifts the vehicle at a speed of 2. Ground below lets it sink,
    // but no faster than it would fall, and upward speed left from the last step is dropped.
    if (ground) rising = std::max(std::min(falling, 0.0f), (*ground - transform().position().y) * suspensionStiffness);
    const Vec3 velocity = forward * speed_ + slide * slideKept + Axis::up * rising;
    const Vec3 spin = Axis::up * TurnRate(speed_);
    wallNormal_ = Vec3(0);

    // Left alone once it stands, so that it can fall asleep.
    constexpr float still = 1e-3f;
    if (glm::length(velocity - before) < still && glm::length(spin - body_->angularVelocity()) < still &&
        glm::length(velocity) < still) {
        return;
    }
    // The slide shrinks by a share in each step and never quite reaches zero by itself, so tiny
    // speeds are cut off here.
    body_->SetVelocity(glm::length(velocity) < 2 * still ? Vec3(0) : velocity);
    body_->SetAngularVelocity(spin);
}

// The highest ground under the four corners, so one wheel on a kerb lifts the whole vehicle. Empty
// when no ray hits, which Drive takes as being in the air.
std::optional<float> VehicleController::GroundHeight() const {
    auto& world = Runtime::Get<PhysicsWorld>();
    world.Sync();
    const PhysicsWorld::Filter carries = [&](const ColliderState& state) {
        return !state.visits && !state.collider->isTrigger() &&
               world.LayersCollide(object().layer(), state.collider->object().layer());
    };
    std::optional<float> highest;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1)}) {
        const Vec3 above = transform().ToWorld({corner.x * track / 2, suspensionTravel, corner.y * wheelBase / 2});
        const auto hit = world.Raycast(ToBullet(above), {0, -2 * suspensionTravel, 0}, carries);
        if (!hit) continue;
        const auto height = float(hit->impact.gap.point.y());
        highest = std::max(highest.value_or(height), height);
    }
    return highest;
}

float VehicleController::NextSpeed(float speed) const {
    const float wanted = throttle_ * (throttle_ > 0 ? topSpeed : reverseSpeed) / kmhPerMetreSecond;
    // The hand brake overrides the throttle, and half of it brakes half as hard.
    if (handBrake_ > 0) return MoveTowards(speed, 0, braking * handBrake_ * Time::fixedStep);
    float rate = coastingDeceleration;
    // The throttle works against the motion, so it brakes first, and never more weakly than
    // coasting.
    if (wanted * speed < 0) {
        rate = std::max(rate, braking * std::abs(throttle_));
    } else if (std::abs(wanted) > std::abs(speed)) {
        // The pull fades towards the top speed.
        rate = acceleration * (1 - 0.6f * speed / wanted);
    }
    // From a standstill the pull is the full acceleration, at half the wanted speed 0.7 of it.
    // Above the wanted speed the vehicle coasts down.
    return MoveTowards(speed, wanted, rate * Time::fixedStep);
}

// Turns as a vehicle with steered front wheels does: a speed of 5 with a wheel base of 2 and
// wheels at 20 degrees gives about 52 degrees a second. Reversing flips the sign.
float VehicleController::TurnRate(float speed) const {
    const bool pulling = handBrake_ == 0 && throttle_ * speed >= 0;
    const float least = pulling ? leastTurningSpeed * throttle_ : 0;
    const float turning = std::abs(least) > std::abs(speed) ? least : speed;
    float rate = glm::degrees(turning * std::tan(glm::radians(steerAngle())) / wheelBase);

    // Scraping a wall swings the kart round to run along it.
    const Vec3 heading = transform().forward() * glm::sign(turning);
    // Near 1 when facing the wall, 0 when running along it or when no wall was touched.
    const float into = -glm::dot(heading, wallNormal_);
    if (into > 0 && into < headOn && throttle_ != 0) {
        // Swings the heading towards the wall's normal, and so away from the wall. An into of 0.1
        // adds 60 degrees a second, and from 0.25 on it is the full 150, before the clamp below.
        rate += glm::sign(glm::cross(heading, wallNormal_).y) * glanceTurnRate * std::min(1.0f, 4 * into);
    }
    return glm::clamp(rate, -maxTurnRate, maxTurnRate);
}

}  // namespace Engine
