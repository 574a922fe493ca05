/*
 * Converts between Euler angles and quaternions and offers interpolation and vector helpers.
 * Angles are degrees at the interface and radians inside. Directions too short to use become
 * exactly zero in Normalized, which LookRotation and AngleBetween test for before they go on.
 */
#include "engine/core/math.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float shortestDirection = 1e-5f;

float WrapDegrees(float radians) {
    // The callers pass results of atan2, so one added turn is enough: -90 becomes 270, while
    // -0.0005 becomes 0.
    const float degrees = glm::degrees(radians);
    // Rounding noise just below zero must not read back as a full turn.
    return degrees < -1e-3f ? degrees + 360 : std::max(degrees, 0.0f);
}

}  // namespace

Quat FromEuler(Vec3 angles) {
    const Vec3 radians = glm::radians(angles);
    // The rightmost factor of a quaternion product acts first. ToEuler relies on this order.
    return glm::angleAxis(radians.y, Axis::up) * glm::angleAxis(radians.x, Axis::right) *
           glm::angleAxis(radians.z, Axis::forward);
}

Vec3 ToEuler(Quat rotation) {
    // The columns are the rotated right, up and forward axes. Pitch comes out between -90 and 90
    // before wrapping, so a pitch of 100 reads back as 80 with yaw and roll of 180.
    const Mat3 axes = glm::mat3_cast(rotation);
    const Vec3 forward = axes[2];
    const float level = std::hypot(forward.x, forward.z);
    const float pitch = WrapDegrees(std::atan2(-forward.y, level));
    // Looking straight up or down, yaw and roll are the same turn; it all counts as yaw.
    if (level < 1e-4f) return {pitch, WrapDegrees(std::atan2(-axes[0].z, axes[0].x)), 0};
    return {pitch, WrapDegrees(std::atan2(forward.x, forward.z)), WrapDegrees(std::atan2(axes[0].y, axes[1].y))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3(0)) return noRotation;
    Vec3 right = Normalized(glm::cross(up, forward));
    // The cross product vanishes when forward is parallel to up. Any axis clearly not parallel to
    // forward will do instead; it need not be perpendicular, because right is computed anew below.
    if (right == Vec3(0)) right = std::abs(forward.x) < 0.9f ? Axis::right : Axis::forward;
    const Vec3 trueUp = glm::normalize(glm::cross(forward, right));
    return glm::normalize(glm::quat_cast(Mat3(glm::cross(trueUp, forward), trueUp, forward)));
}

Quat Lerp(Quat from, Quat to, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means that the
    // blend would go the long way round.
    if (glm::dot(from, to) < 0) to = -to;
    t = Clamp01(t);
    return glm::normalize(from * (1 - t) + to * t);
}

// Unlike the blend of rotations, this does not clamp t, so values outside 0..1 extrapolate.
Color Lerp(Color from, Color to, float t) {
    const Vec4 mixed = glm::mix(from.rgba(), to.rgba(), t);
    return {mixed.r, mixed.g, mixed.b, mixed.a};
}

Vec3 Normalized(Vec3 vector) {
    const float length = glm::length(vector);
    return length > shortestDirection ? vector / length : Vec3(0);
}

Vec3 ClampLength(Vec3 vector, float maximum) {
    const float length = glm::length(vector);
    return length > maximum ? vector * (maximum / length) : vector;
}

float AngleBetween(Vec3 a, Vec3 b) {
    a = Normalized(a);
    b = Normalized(b);
    if (a == Vec3(0) || b == Vec3(0)) return 0;
    // Unlike acos, atan2 stays precise near 0 and 180 and tolerates rounding in its arguments.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float DeltaAngle(float from, float to) {
    // Rounds to the nearest whole turn: from 350 to 10 is -340, which gives 20.
    return std::remainder(to - from, 360.0f);
}

float MoveTowards(float from, float to, float maximumStep) {
    // Lands exactly on the target once it is within reach: 0 towards 10 by 3 gives 3, 6, 9, 10.
    return std::abs(to - from) <= maximumStep ? to : from + std::copysign(maximumStep, to - from);
}

}  // namespace Engine
