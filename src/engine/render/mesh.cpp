/*
 * Builds triangle meshes from flat outlines, joins and facets them, and measures the boxes around
 * them. AddFace and Facet both take their texture directions from FaceAxes, so a pattern stands
 * the same way up on either. Indices count from the start of a mesh's own vertex list, so code
 * that adds vertices works out its first index before it adds any.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <numeric>

namespace Engine {

Extent Extent::Transformed(const Mat4& matrix) const {
    // An empty box has max far below min, and its size would overflow to minus infinity.
    if (empty()) return *this;
    const Vec3 middle = matrix * Vec4(center(), 1);
    Vec3 reach{0};
    // Absolute columns give the furthest reach on each axis. A cube of side 2 turned 45 degrees
    // about y reaches 0.71 + 0.71 = 1.41 along x.
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vec3(matrix[axis])) * size()[axis] * 0.5f;
    return {middle - reach, middle + reach};
}

void MeshData::AddFace(std::span<const Vec3> corners) {
    Vec3 normal{0};
    for (std::size_t i = 2; i < corners.size(); ++i) {
        // Where the outline bends inwards, triangles of this fan turn backwards and cancel out, so
        // the sum still points to the front.
        normal += glm::cross(corners[i - 1] - corners[0], corners[i] - corners[0]);
    }
    if (glm::length(normal) < 1e-10f) return;
    normal = glm::normalize(normal);

    const auto [right, up] = FaceAxes(normal);
    Extent flat;
    // Up is negated because v grows downwards; z stays 0, and only x and y are divided by the
    // size.
    const auto flatten = [&](Vec3 corner) { return Vec3(glm::dot(corner, right), -glm::dot(corner, up), 0); };
    for (const Vec3 corner : corners) flat.Add(flatten(corner));
    std::vector<std::uint32_t> ring(corners.size());
    std::iota(ring.begin(), ring.end(), static_cast<std::uint32_t>(vertices.size()));
    for (const Vec3 corner : corners) {
        vertices.push_back({corner, normal, Vec2(flatten(corner) - flat.min) / Vec2(flat.size())});
    }

    const auto turn = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 origin = vertices[a].position;
        return glm::dot(glm::cross(vertices[b].position - origin, vertices[c].position - origin), normal);
    };
    // Cuts off one ear after another. An outline that crosses itself runs out of ears, and loses any corner instead.
    for (std::size_t at = 0, tried = 0; ring.size() >= 3; at %= ring.size()) {
        const std::uint32_t a = ring[at], b = ring[(at + 1) % ring.size()], c = ring[(at + 2) % ring.size()];
        const bool ear =
            turn(a, b, c) > 0 && std::ranges::none_of(ring, [&](std::uint32_t p) {
                // A corner exactly on an edge counts as inside, and so blocks the ear.
                return p != a && p != b && p != c && turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
            });
        // With five corners, five failed tries in a row are allowed, and the sixth drops b. Such a
        // forced cut adds a triangle only if it faces the front.
        if (ear || ++tried > ring.size()) {
            if (turn(a, b, c) > 0) indices.insert(indices.end(), {a, b, c});
            std::erase(ring, b);
            tried = 0;
        } else {
            ++at;
        }
    }
}

void MeshData::Append(const MeshData& other, const Mat4& placement) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals square to the surface under uneven scale. It needs a
    // placement without a zero scale.
    const Mat3 turn = glm::transpose(glm::inverse(Mat3(placement)));
    for (const Vertex& vertex : other.vertices) {
        const Vec3 normal = turn * vertex.normal;
        vertices.push_back(
            {placement * Vec4(vertex.position, 1), normal / std::max(glm::length(normal), 1e-9f), vertex.uv});
    }
    // A mirror turns triangles inside out.
    const std::size_t second = glm::determinant(Mat3(placement)) < 0 ? 2 : 1;
    for (std::size_t i = 0; i < other.indices.size(); i += 3) {
        for (const std::size_t corner : {i, i + second, i + 3 - second})
            indices.push_back(first + other.indices[corner]);
    }
}

void MeshData::Facet() {
    std::vector<Vertex> faceted;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vertex corners[] = {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]};
        const Vec3 across =
            glm::cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
        // A triangle without area has no normal, so it is dropped.
        if (glm::length(across) < 1e-12f) continue;
        const Vec3 normal = glm::normalize(across);
        const auto [right, up] = FaceAxes(normal);
        for (const Vertex& corner : corners) {
            faceted.push_back(
                {corner.position, normal, {glm::dot(corner.position, right), -glm::dot(corner.position, up)}});
        }
    }
    vertices = std::move(faceted);
    indices.resize(vertices.size());
    std::iota(indices.begin(), indices.end(), 0u);
}

Extent MeshData::extent() const {
    Extent result;
    for (const Vertex& vertex : vertices) result.Add(vertex.position);
    return result;
}

std::pair<Vec3, Vec3> FaceAxes(Vec3 normal, Vec3 levelRight) {
    Vec3 right = glm::cross(normal, Axis::up);
    // Within about one degree of level, the cross product is too short to give a steady direction.
    if (glm::length(right) < 0.02f) right = levelRight - normal * glm::dot(levelRight, normal);
    right = glm::length(right) < 1e-4f ? Axis::right : glm::normalize(right);
    return {right, glm::cross(right, normal)};
}

Mat4 Placement(Vec3 at, Vec3 angles, Vec3 scale) {
    Mat4 matrix = glm::mat4_cast(FromEuler(angles));
    // Scaling the columns of the rotation makes the scale act first, along the shape's own axes.
    for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
    matrix[3] = Vec4(at, 1);
    return matrix;
}

}  // namespace Engine
