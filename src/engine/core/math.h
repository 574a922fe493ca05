#pragma once

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Metres; +x right, +y up, +z forward. Angles are degrees: positive yaw turns right, positive pitch looks down.
namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace Axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace Axis

inline constexpr Quat noRotation{1, 0, 0, 0};

/// From (pitch, yaw, roll), applied roll first and yaw last.
Quat FromEuler(Vec3 angles);
/// Each angle reads back as 0..360.
Vec3 ToEuler(Quat rotation);
Quat LookRotation(Vec3 forward, Vec3 up = Axis::up);
/// Normalised linear interpolation by the shorter way; t is clamped.
Quat Lerp(Quat from, Quat to, float t);

/// The unit vector, or zero for one too short to have a direction.
Vec3 Normalized(Vec3 vector);
Vec3 ClampLength(Vec3 vector, float maximum);
/// Zero when either has no direction.
float AngleBetween(Vec3 a, Vec3 b);
/// The shorter turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
float MoveTowards(float from, float to, float maximumStep);

inline float Clamp01(float value) {
    return glm::clamp(value, 0.0f, 1.0f);
}

/// The vector without its height.
inline Vec3 Flat(Vec3 vector) {
    return {vector.x, 0, vector.z};
}

/// Channels from 0 to 1. Content writes "#RRGGBB", "#RRGGBBAA" or a list of three or four numbers.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    Vec3 rgb() const { return {r, g, b}; }
    Vec4 rgba() const { return {r, g, b, a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;

    static const Color white, black, clear;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

Color Lerp(Color from, Color to, float t);

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool operator==(const Rect&) const = default;
};

}  // namespace Engine

/// Vectors print as "(1.00, 2.00, 3.00)".
template <glm::length_t N>
struct fmt::formatter<glm::vec<N, float>> : fmt::formatter<std::string_view> {
    auto format(const glm::vec<N, float>& vector, fmt::format_context& context) const {
        return fmt::format_to(context.out(), "({:.2f})", fmt::join(&vector.x, &vector.x + N, ", "));
    }
};
