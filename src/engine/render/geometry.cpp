/*
 * Flattens placed surfaces into one shared run of vertices and indices, with a Piece to record
 * each stretch of them. Add copies the mesh into place, maps its texture if the material has one,
 * settles blend, glow and shadow, and then appends one side or two.
 */
#include "engine/render/geometry.h"

namespace Engine {
namespace {

void MapTexture(MeshData& placed, const Surface& surface, const Material& material) {
    if (material.stretched) {
        if (surface.mesh->planar) return;
        Extent span;
        for (const auto& vertex : placed.vertices) span.Add(Vec3(vertex.uv, 0));
        // Fits the coordinates to 0 to 1: with u from 2 to 6, a 3 becomes 0.25. The floor under
        // the span avoids a division by zero where all are equal.
        for (auto& vertex : placed.vertices)
            vertex.uv = (vertex.uv - Vec2(span.min)) / glm::max(Vec2(span.size()), 1e-6f);
        return;
    }
    // The mean scale of the placement: doubling all three axes gives a determinant of 8 and a
    // stretch of 2, so the pattern keeps its size in metres as the mesh grows.
    const float stretch = std::cbrt(std::abs(glm::determinant(Mat3(surface.placement))));
    const float cosine = std::cos(glm::radians(surface.grain)), sine = std::sin(glm::radians(surface.grain));
    const glm::mat2 turn = glm::mat2(cosine, sine, -sine, cosine) / material.tile;
    for (auto& vertex : placed.vertices) {
        Vec2 metres = vertex.uv * stretch;
        if (surface.mesh->planar) {
            const auto [right, up] = FaceAxes(vertex.normal, surface.placement[0]);
            // Taken from the placed position, so already in metres; v is negated because it runs
            // down the picture.
            metres = {glm::dot(vertex.position, right), -glm::dot(vertex.position, up)};
        }
        vertex.uv = turn * metres;
    }
}

}  // namespace

void Geometry::Add(const Surface& surface, int layer, float emission) {
    const Material plain;
    const Material& material = surface.material ? *surface.material : plain;
    MeshData placed;
    placed.Append(*surface.mesh, surface.placement);
    if (placed.indices.empty()) return;
    if (!material.texture.empty() || !material.picture.empty()) MapTexture(placed, surface, material);

    const Vec4 color = material.color.rgba() * surface.tint.rgba();
    const Blend blend = color.a < 1 && material.blend != Blend::additive ? Blend::transparent : material.blend;
    // The clamp keeps this within its byte: 2.5 becomes 250.
    const auto glow = static_cast<std::uint8_t>(std::clamp(material.emission + emission, 0.0f, 2.5f) * 100);
    // What shines lets light through, so that a lamp can sit inside its own bulb and shade.
    const bool shadow = surface.castsShadow && blend == Blend::opaque && material.emission == 0;

    for (const bool back : {false, true}) {
        if (back && !material.twoSided) break;
        const auto first = static_cast<std::uint32_t>(vertices.size());
        pieces.push_back({first, static_cast<std::uint32_t>(placed.vertices.size()),
                          static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(placed.indices.size()),
                          placed.extent(), surface.material, blend, surface.mesh->planar, shadow, back, layer});
        for (const auto& vertex : placed.vertices) {
            const glm::i8vec4 normal(glm::round(vertex.normal * (back ? -127.0f : 127.0f)), 0);
            vertices.push_back({vertex.position, vertex.uv, ToPixel(color), normal, {0, 0}, Pixel(0), 0, glow});
        }
        for (const std::uint32_t index : placed.indices) indices.push_back(first + index);
        // Turns each triangle of the copy over, a b c into c b a, to agree with its negated
        // normals.
        if (back) std::reverse(indices.end() - std::ssize(placed.indices), indices.end());
    }
}

}  // namespace Engine
