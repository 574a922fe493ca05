#pragma once

#include <filesystem>
#include <optional>

#include "engine/render/environment.h"
#include "engine/render/geometry.h"
#include "engine/render/lamp.h"

namespace Engine {

class ModelRenderer;

/// The static models and lamps of a scene, and its atmosphere as it was written.
struct StaticObjects {
    std::vector<Ref<ModelRenderer>> renderers;
    std::vector<Ref<Lamp>> lamps;
    Atmosphere atmosphere;

    static StaticObjects Below(const std::vector<SceneObject*>& roots);
};

/// All that never moves in a scene, in world space and laid out for baking. The bake tool and the game make the same
/// one from the same content, so the baked file holds only the light.
struct Scenery {
    static constexpr int lightmapWidth = 1024;

    /// The texels of one flat face. The outermost lie on its edges, so that filtering never reaches another's.
    struct Chart {
        std::uint32_t firstVertex, vertexCount;
        Vec3 origin, across, along, normal;
        IVec2 size{2};
        IVec2 corner{0};
    };

    explicit Scenery(const StaticObjects& objects);

    Geometry geometry;
    std::vector<Light> lights;
    Atmosphere atmosphere;
    std::vector<Chart> charts;
    int lightmapHeight = 1;
    /// Of everything that the light depends on.
    std::uint64_t hash = 0;

private:
    void FindCharts();
    void PackCharts();
    std::uint64_t Hash() const;
};

/// Light from each side: +x, -x, +y, -y, +z, -z. Alpha is the share of the sky's.
using LightCube = std::array<Vec4, 6>;

/// Adds light that comes from one direction. It wraps round a little, so that a figure's far side keeps its shape.
void AddLight(LightCube& cube, Vec3 towards, Vec3 color);
/// Under the moon and the whole sky.
LightCube OpenAirLight(const Atmosphere& atmosphere);

/// The light in the air of a scene, a metre apart, for the things that move through it.
struct ProbeGrid {
    struct Probe {
        std::array<Pixel, 6> light{};
        /// Centimetres of free air towards each side, up to 100; none at all inside a solid.
        std::array<std::uint8_t, 6> clearance{};
    };

    Vec3 origin{0};
    glm::ivec3 size{0};
    std::vector<Probe> probes;

    /// Blends the probes about a point, but for those behind a wall. Nothing outside the grid.
    std::optional<LightCube> At(Vec3 point) const;
};

struct BakedLight {
    Image lightmap;
    std::vector<Pixel> vertices;
    ProbeGrid grid;

    /// With soft shadows, occlusion and one bounce. It takes seconds.
    static BakedLight Trace(const Scenery& scenery);
    /// Without any of those, for a scene whose baked light is missing.
    static BakedLight Estimate(const Scenery& scenery);

    /// Its place in the baked folder.
    static std::string FileOf(std::string_view scene) { return fmt::format("light/{}.bin", scene); }
    /// Nothing when the file is missing, damaged, or was made for other scenery.
    static std::optional<BakedLight> Load(const std::filesystem::path& path, const Scenery& scenery);
    void Save(const std::filesystem::path& path, const Scenery& scenery) const;
};

}  // namespace Engine
