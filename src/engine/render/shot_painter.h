#pragma once

#include <map>
#include <optional>

#include "engine/render/graphics.h"
#include "engine/render/material_textures.h"
#include "engine/render/scenery.h"
#include "engine/render/sight.h"
#include "engine/render/texture.h"

namespace Engine {

/// Geometry on the graphics card, in batches that are culled and drawn as one.
struct GpuMesh {
    struct Batch {
        struct Piece {
            Extent extent;
            float size;
            std::uint32_t firstIndex, indexCount;
        };

        Blend blend;
        Layer layer;
        Extent extent;
        /// Largest first, so that leaving out what is too small to see is a matter of stopping early.
        std::vector<Piece> pieces;
        std::vector<Sight::Triangle> largeTriangles;
    };

    Gl::Name vertexArray, vertices, indices;
    std::vector<Batch> batches;
    /// Of scenery only, whose index buffer is filled for each picture with the pieces in sight.
    std::vector<std::uint32_t> allIndices;
};

/// Flat patches of colour without light or depth of their own. Colours are multiplied by their alpha beforehand, so
/// a colour without alpha adds light.
struct Sprites {
    std::vector<Geometry::Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// `right` and `up` reach from the centre to the edges.
    void Add(Vec3 centre, Vec3 right, Vec3 up, Vec4 color, std::uint8_t texture);
};

/// Everything that one picture shows.
struct Shot {
    struct Thing {
        const GpuMesh* mesh;
        Mat4 matrix{1};
        /// None for scenery, which has baked light.
        std::optional<LightCube> light;
        Layer layer;
        Color tint;
        float emission = 0;
    };

    Viewpoint viewpoint;
    Atmosphere atmosphere;
    Color background;
    int quality = 2;
    const Texture* lightmap = nullptr;
    std::vector<Thing> things;
    std::vector<Light> lights;
    Sprites sprites;
    Sprites overlaySprites;
};

/// The dome with its clouds, then the stars and the moon, as directions.
struct Sky {
    /// A part of the sky, by heading and height, that is drawn only when it can be in view.
    struct Patch {
        std::uint32_t firstDome, domeCount, firstStar, starCount;
        /// The corners of all its triangles.
        std::vector<Vec3> corners;
    };

    explicit Sky(const Atmosphere& atmosphere);

    Sprites dome;
    /// A patch after another.
    Sprites stars;
    /// The moon over its halo, after all the stars.
    Sprites moon;
    std::vector<Patch> patches;
};

/// Turns shots into pixels. It holds all that lives in the window's context.
class ShotPainter {
public:
    ShotPainter();

    /// Splits the geometry into batches by blend and layer, and scenery by where it lies too.
    GpuMesh Upload(Geometry geometry, bool scenery);

    void PaintScreen(const Shot& shot, IVec2 size) { PaintInto(std::nullopt, shot, size); }
    /// With alpha multiplied in.
    Image PaintImage(const Shot& shot, IVec2 size);
    void PaintFloorPass(IVec2 size);
    static Image ReadScreen(IVec2 size);

    MaterialTextures textures;
    Graphics::Statistics statistics;

private:
    struct Target {
        Gl::Name framebuffer, color, depth;
        IVec2 size{0};

        void Bind(IVec2 wanted, int samples = 0);
    };

    struct Draw;
    struct SkyMeshes {
        Atmosphere atmosphere;
        GpuMesh dome, stars, moon;
        std::vector<Sky::Patch> patches;
        std::vector<Vec3> moonCorners;
        std::size_t moonIndices = 0;
    };

    /// Into the window's framebuffer where none is given.
    void PaintInto(std::optional<unsigned> into, const Shot& shot, IVec2 size);
    void SmoothEdges(const Target& source);
    void Paint(const Shot& shot, IVec2 size);
    void BlockSight(const Shot& shot);
    /// The pieces of a batch that may show, in one draw for each set of lamps that reach them.
    void PickPieces(std::span<const GpuMesh::Batch::Piece> pieces, const Shot& shot, float smallest, Draw draw,
                    std::vector<Draw>& draws);
    std::vector<Draw> Cull(const Shot& shot);
    void PaintBatch(const Shot& shot, const Draw& draw);
    void PaintSky(const Shot& shot);
    /// Whether some of what lies within these directions can be on the screen.
    bool InView(std::span<const Vec3> directions) const;
    void PaintSprites(const Shot& shot, const Sprites& sprites);
    void PaintIndices(const GpuMesh& mesh, std::uint32_t first, std::size_t count);
    /// Hands the draws so far to a software rasteriser every few thousand triangles.
    void HandOverNowAndThen(std::size_t triangles);
    const Gl::Program& Use(unsigned features, const Shot& shot);

    bool software_;
    std::size_t trianglesHeld_ = 0;      ///< Drawn since the last hand-over.
    std::vector<Gl::Fence> handedOver_;  ///< Hand-overs still being shaded.
    std::map<unsigned, Gl::Program> programs_;
    std::vector<unsigned> prepared_;  ///< The programs that have been told of the current shot.
    Mat4 viewProjection_{1};
    Sight sight_;
    std::vector<std::uint32_t> seenIndices_;
    Gl::Program smoothing_;
    Target multisampled_, between_;
    GpuMesh sprites_, floor_;
    std::optional<SkyMeshes> sky_;
};

}  // namespace Engine
