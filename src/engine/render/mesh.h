#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

/// A box along the axes. It starts empty.
struct Extent {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    float DistanceTo(Vec3 point) const { return glm::distance(point, glm::clamp(point, min, max)); }
    Extent Transformed(const Mat4& matrix) const;

    void Add(Vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }

    void Add(const Extent& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
};

/// Triangles. The front of (a, b, c) is the side that cross(b - a, c - a) points to.
struct MeshData {
    struct Vertex {
        Vec3 position{0};
        Vec3 normal{0};
        Vec2 uv{0};  ///< Metres along the surface; on a planar mesh, from 0 to 1 across each face.
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Made of flat faces that share no vertices. Such faces are textured from where they lie, so that a pattern runs
    /// on from one shape to the next, and large ones get detailed light.
    bool planar = false;

    /// A flat face with its corners in order, convex or not.
    void AddFace(std::span<const Vec3> corners);
    void Append(const MeshData& other, const Mat4& placement);
    /// Gives each triangle its own vertices and normal, and lays the texture flat on it.
    void Facet();
    Extent extent() const;
};

/// Every shape is centred on the origin, unless its points say where it is. Round ones stand along y.
namespace Shapes {

MeshData Box(Vec3 size, float bevel = 0);
/// Lies flat and faces up.
MeshData Plane(Vec2 size);
/// Stands upright and faces -z, so that it is seen by someone who looks forward.
MeshData Panel(Vec2 size);
/// A profile of (radius, height) points from the bottom up, turned about y. Corners sharper than 50 degrees stay sharp.
MeshData Lathe(std::span<const Vec2> profile, int sides, float arcDegrees = 360);
MeshData Cylinder(float bottomRadius, float topRadius, float height, int sides, float bevel = 0);
MeshData Sphere(Vec3 radii, int sides);
/// The height includes the round ends.
MeshData Capsule(float radius, float height, int sides);
MeshData Torus(float radius, float thickness, int sides, float arcDegrees = 360);
/// An outline of (x, y) points in either order, given a depth along z.
MeshData Extrusion(std::span<const Vec2> outline, float depth, float bevel = 0);
/// The radii are spread evenly over the path's points; one is enough.
MeshData Tube(std::span<const Vec3> path, std::span<const float> radii, int sides);
/// Painted capitals, centred, facing as a Panel does. Throws std::invalid_argument for a sign that it cannot paint.
MeshData Lettering(std::string_view text, float height, float weight = 0.14f);

}  // namespace Shapes

/// Right and up on a face, for someone in front of it. A level face takes its right from `levelRight`.
std::pair<Vec3, Vec3> FaceAxes(Vec3 normal, Vec3 levelRight = Axis::right);

/// The matrix that scales, then turns by (pitch, yaw, roll), then moves.
Mat4 Placement(Vec3 at, Vec3 angles = Vec3(0), Vec3 scale = Vec3(1));

}  // namespace Engine
