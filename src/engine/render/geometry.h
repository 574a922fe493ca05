#pragma once

#include "engine/render/image.h"
#include "engine/render/model.h"

namespace Engine {

/// Light in four bytes: that of lamps and moon, and apart from it the share of the sky's. Square roots are stored, so
/// that the dark gets the finer steps.
namespace PackedLight {

inline constexpr float brightest = 4;

inline Pixel Pack(Vec4 light) {
    return ToPixel(glm::sqrt(Vec4(Vec3(light) / brightest, light.a)));
}

inline Vec4 Unpack(Pixel packed) {
    const Vec4 root = Vec4(packed) / 255.0f;
    return root * root * Vec4(Vec3(brightest), 1);
}

}  // namespace PackedLight

/// Near enough to the screen's curve, and the shaders undo it with one square root.
inline Vec3 Linear(Color color) {
    return color.rgb() * color.rgb();
}

/// Surfaces flattened into what the graphics card takes.
struct Geometry {
    static constexpr float lightmapSteps = 16;

    struct Vertex {
        Vec3 position{0};
        Vec2 uv{0};
        Pixel color{255};
        glm::i8vec4 normal{0};
        glm::u16vec2 lightmap{0};  ///< In steps of a texel; the first texel is black.
        Pixel light{0};            ///< For what is too small or too round for the lightmap.
        std::uint8_t texture = 0;
        std::uint8_t emission = 0;  ///< In hundredths.

        Vec3 Normal() const { return glm::normalize(Vec3(normal) + Vec3(0, 1e-4f, 0)); }
    };

    /// The run of vertices and indices that one surface became.
    struct Piece {
        std::uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        Extent extent;
        Asset<const Material> material;
        Blend blend;
        bool planar;
        bool castsShadow;
        bool backSide;  ///< The second side of a two-sided surface.
        int layer;
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Piece> pieces;

    void Add(const Surface& surface, int layer = 0, float emission = 0);
};

}  // namespace Engine
