/*
 * Turns a physics shape, placed by a transform, into a convex solid of face planes in world space,
 * and tells which heights it fills in a vertical column. The constructor scales the shape, takes
 * its outline, moves the corners into the world and only then derives the bounds and plane offsets
 * from them. ColumnAt narrows a column's height range plane by plane.
 */
#include "engine/navigation/nav_solid.h"

#include "engine/physics/character_controller.h"

namespace Engine {
namespace {

constexpr float flush = 1e-3f;
const float leastWalkableNormalY = std::cos(glm::radians(Walking::slopeLimit));

/// A solid as its corners and the normals of its faces, both in the shape's own space.
struct Outline {
    std::vector<Vec3> corners;
    std::vector<Vec3> normals;
};

Outline BoxOutline(Vec3 half) {
    Outline outline{.normals = {Axis::up, -Axis::up, Axis::right, -Axis::right, Axis::forward, -Axis::forward}};
    for (int i = 0; i < 8; ++i) outline.corners.push_back(half * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    return outline;
}

Outline PrismOutline(Vec3 half) {
    constexpr int sides = 12;
    Outline outline{.normals = {Axis::up, -Axis::up}};
    for (int i = 0; i < sides; ++i) {
        // Corners and side normals share the same twelve directions, so each side plane touches
        // the circle at a corner and the planes enclose it instead of cutting into it: with half.x
        // at 0.5, each side's offset is 0.5.
        const float angle = glm::two_pi<float>() * float(i) / sides;
        const Vec3 out(std::cos(angle), 0, std::sin(angle));
        outline.normals.push_back(out);
        for (const float y : {-half.y, half.y}) outline.corners.push_back(out * half.x + Axis::up * y);
    }
    return outline;
}

/// Tries every three points, which is quick enough for hulls written by hand.
Outline HullOutline(const std::vector<Vec3>& points) {
    Outline outline{.corners = points};
    const auto addIfFace = [&](Vec3 normal, Vec3 on) {
        const auto outside = [&](Vec3 point) { return glm::dot(point - on, normal) > flush; };
        const auto same = [&](Vec3 known) { return glm::distance(known, normal) < flush; };
        // Three points in a line have no normal, and a plane with a point outside it is no face.
        if (normal == Vec3(0) || std::ranges::any_of(points, outside)) return;
        // The four corners of a square face give the same normal in four triples; it is kept once.
        if (std::ranges::none_of(outline.normals, same)) outline.normals.push_back(normal);
    };
    for (std::size_t a = 0; a < points.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            for (std::size_t c = 0; c < b; ++c) {
                const Vec3 normal = Normalized(glm::cross(points[b] - points[a], points[c] - points[a]));
                // The order of the points does not tell which side is outside, so both are tried.
                // A flat hull keeps both.
                addIfFace(normal, points[a]);
                addIfFace(-normal, points[a]);
            }
        }
    }
    return outline;
}

Outline OutlineOf(const Shape& shape) {
    if (shape.kind == Shape::Kind::Hull) return HullOutline(shape.points);
    return shape.kind == Shape::Kind::Box ? BoxOutline(shape.size / 2.0f) : PrismOutline(shape.size / 2.0f);
}

}  // namespace

NavSolid::NavSolid(const Shape& unscaled, const Transform& transform) : min_(INFINITY), max_(-INFINITY) {
    const Shape shape = unscaled.Scaled(transform.scale());
    const Quat rotation = transform.rotation() * shape.rotation;
    const Vec3 center = transform.position() + transform.rotation() * shape.center;
    Outline outline = OutlineOf(shape);
    for (Vec3& corner : outline.corners) {
        corner = center + rotation * corner;
        min_ = glm::min(min_, corner);
        max_ = glm::max(max_, corner);
    }
    for (const Vec3 own : outline.normals) {
        const Vec3 normal = rotation * own;
        float offset = -INFINITY;
        for (const Vec3 corner : outline.corners) offset = std::max(offset, glm::dot(corner, normal));
        planes_.emplace_back(normal, offset);
    }
}

std::optional<NavSolid::Column> NavSolid::ColumnAt(float x, float z, float reach) const {
    // A face that lies exactly on the column's edge stays out of it.
    reach -= flush;
    if (x < min_.x - reach || x > max_.x + reach || z < min_.z - reach || z > max_.z + reach) return std::nullopt;

    Column column{min_.y, INFINITY, false};
    for (const Vec4& plane : planes_) {
        const bool walkable = plane.y >= leastWalkableNormalY;
        // Ground is measured in the middle of the column; a wall counts wherever it reaches in.
        const float spread = walkable ? 0 : reach * (std::abs(plane.x) + std::abs(plane.z));
        const float room = plane.w + spread - plane.x * x - plane.z * z;
        if (std::abs(plane.y) < flush) {
            if (room < 0) return std::nullopt;
        } else if (plane.y < 0) {
            // Inside the plane, plane.y * y is at most room. Dividing by a negative plane.y turns
            // the comparison round, so a face that looks down gives a lower bound.
            column.bottom = std::max(column.bottom, room / plane.y);
        } else if (room / plane.y < column.top) {
            column.top = room / plane.y;
            column.walkable = walkable;
        }
    }
    // The spread can lift a steep face above the solid itself, so the top is held to the highest
    // corner.
    column.top = std::min(column.top, max_.y);
    return column.bottom <= column.top ? std::optional(column) : std::nullopt;
}

}  // namespace Engine
