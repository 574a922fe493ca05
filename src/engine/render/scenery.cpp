/*
 * Gathers a scene's static models and lamps, lays their flat faces out in a lightmap, and loads,
 * saves and samples the light baked for them. Building a scenery merges the geometry, finds a
 * chart for each large flat face, packs the charts and then hashes the result; each step needs the
 * one before. The hash ties a light file to one exact layout, so a change to how charts are found
 * or packed can make saved files useless. Moving things take their light from the probe grid
 * instead.
 */
#include "engine/render/scenery.h"

#include <algorithm>
#include <fstream>

#include "engine/render/model_renderer.h"

namespace Engine {
namespace {

/// Finer than the thinnest wall, so that a row of buried texels parts its two sides and no light leaks through.
constexpr float texelsPerMetre = 6;
// Faces shorter than this on both sides get no chart.
constexpr float smallestChartedFace = 0.45f;
// In texels along the longer side: a wall of 100 metres gets 400 / 100 = 4 texels a metre instead
// of 6.
constexpr float longestChart = 400;
constexpr int texelBudget = 800'000;

// An inactive object hides all below it, but one that is merely not static does not. An
// environment counts even on an object that is not static, and the last one found wins.
void Collect(SceneObject& object, StaticObjects& found) {
    if (!object.activeSelf()) return;
    if (const auto* environment = object.Get<Environment>()) found.atmosphere = environment->atmosphere;
    if (object.isStatic()) {
        for (const auto& renderer : object.GetAll<ModelRenderer>()) {
            if (renderer->enabled() && renderer->model()) found.renderers.push_back(renderer);
        }
        for (const auto& lamp : object.GetAll<Lamp>()) {
            if (lamp->enabled()) found.lamps.push_back(lamp);
        }
    }
    for (SceneObject* child : object.children()) Collect(*child, found);
}

// Fits a rectangle around a flat run of vertices, or gives nothing when the run is degenerate, too
// small or not truly flat. Corners are taken relative to the first, and their index wraps round so
// that the last edge closes the outline.
std::optional<Scenery::Chart> ChartOf(std::span<const Geometry::Vertex> face) {
    const auto corner = [&](std::size_t i) { return face[i % face.size()].position - face[0].position; };
    Vec3 normal{0};
    // Goes on until three corners span a real area, since the first few may lie on one line.
    for (std::size_t i = 1; i + 1 < face.size() && glm::length(normal) < 1e-4f; ++i) {
        normal = glm::cross(corner(i), corner(i + 1));
    }
    if (glm::length(normal) < 1e-6f) return std::nullopt;
    normal = glm::normalize(glm::dot(normal, face[0].Normal()) < 0 ? -normal : normal);
    // The vertices' normal must be within about 8 degrees of the plane's; otherwise the run
    // belongs to something curved or bent.
    if (glm::dot(normal, face[0].Normal()) < 0.99f) return std::nullopt;

    // Along the edge that gives the smallest chart. The run may be several faces, as in a wall with openings, and
    // texels laid askew to those would show as teeth wherever something covers them.
    constexpr std::size_t edgesTried = 8;
    Vec3 across{0}, along{0};
    Extent flat;
    // Mostly area, with a slight preference for low charts, which pack better in rows: for a 4 by
    // 1 face, lying costs 4.001 and standing 4.004.
    const auto cost = [](const Extent& box) { return box.size().x * box.size().y + 1e-3f * box.size().y; };
    for (std::size_t i = 0; i < std::min(face.size(), edgesTried); ++i) {
        const Vec3 edge = Normalized(corner(i + 1) - corner(i));
        if (edge == Vec3(0)) continue;
        const Mat3 axes(edge, glm::cross(normal, edge), normal);
        Extent box;
        // A vector times a matrix takes the dot product with each column, which gives the corner's
        // coordinates along the three axes.
        for (std::size_t k = 0; k < face.size(); ++k) box.Add(corner(k) * axes);
        if (flat.empty() || cost(box) < cost(flat)) std::tie(flat, across, along) = std::tuple(box, axes[0], axes[1]);
    }
    if (flat.empty()) return std::nullopt;

    // Faces that look straight down from the ground or below it get no chart.
    const bool underground = normal.y < -0.99f && face[0].position.y < 0.01f;
    if (underground || std::max(flat.size().x, flat.size().y) < smallestChartedFace) return std::nullopt;
    return Scenery::Chart{.origin = face[0].position + across * flat.min.x + along * flat.min.y,
                          .across = across * flat.size().x,
                          .along = along * flat.size().y,
                          .normal = normal};
}

/// Whether a run of a round shape's vertices is a face of its own, as the top of a round table or a rug is.
bool IsFlatEnd(const Geometry& geometry, const Geometry::Piece& piece, std::uint32_t first, std::uint32_t end) {
    // A run qualifies only if no triangle joins it to vertices outside. One that does belongs to
    // the curved side, where a chart of its own would leave a seam.
    if (end - first < 8) return false;
    const auto inRun = [&](std::uint32_t at) { return geometry.indices[at] >= first && geometry.indices[at] < end; };
    for (std::uint32_t at = piece.firstIndex; at < piece.firstIndex + piece.indexCount; at += 3) {
        if (inRun(at) != inRun(at + 1) || inRun(at) != inRun(at + 2)) return false;
    }
    return true;
}

// Written and read as raw bytes, so the order and sizes of these fields are the file's format.
struct LightFileHeader {
    std::uint64_t hash;
    Vec3 gridOrigin;
    glm::ivec3 gridSize;
};

}  // namespace

// Roots that persist are left out, along with all below them.
StaticObjects StaticObjects::Below(const std::vector<SceneObject*>& roots) {
    StaticObjects found;
    for (SceneObject* root : roots) {
        if (!root->IsPersistent()) Collect(*root, found);
    }
    return found;
}

Scenery::Scenery(const StaticObjects& objects) : atmosphere(objects.atmosphere) {
    for (const auto& renderer : objects.renderers) {
        // A renderer may have gone, or lost its model, since it was collected.
        if (!renderer || !renderer->model()) continue;
        for (const Surface& surface : renderer->PosedSurfaces()) {
            geometry.Add(surface, renderer->object().layer().index, renderer->emission);
        }
    }
    for (const auto& lamp : objects.lamps) {
        if (lamp) lights.push_back(lamp->light());
    }
    FindCharts();
    PackCharts();
    hash = Hash();
}

void Scenery::FindCharts() {
    for (const Geometry::Piece& piece : geometry.pieces) {
        if (piece.blend == Blend::additive || glm::length(piece.extent.size()) < smallestChartedFace) continue;
        const std::uint32_t end = piece.firstVertex + piece.vertexCount;
        for (std::uint32_t first = piece.firstVertex, last; first < end; first = last) {
            // A run is a stretch of neighbouring vertices with exactly the same normal, so a flat
            // wall made of several faces can share one chart.
            last = first + 1;
            while (last < end && geometry.vertices[last].normal == geometry.vertices[first].normal) ++last;
            if (!piece.planar && !IsFlatEnd(geometry, piece, first, last)) continue;
            if (auto chart = ChartOf(std::span(geometry.vertices).subspan(first, last - first))) {
                chart->firstVertex = first;
                chart->vertexCount = last - first;
                charts.push_back(*chart);
            }
        }
    }
}

void Scenery::PackCharts() {
    // Lowers the detail by a tenth at a time until all charts fit the budget. If they never do,
    // the last sizes tried, at about 0.21, are kept.
    for (float detail = 1; detail > 0.2f; detail *= 0.9f) {
        std::int64_t texels = 0;
        for (Chart& chart : charts) {
            const Vec2 metres{glm::length(chart.across), glm::length(chart.along)};
            const float density = detail * std::min(texelsPerMetre, longestChart / std::max(metres.x, metres.y));
            // One texel more than there are steps, as both ends need one, with fractions from 0.17
            // rounded up: 1 metre at 6 gives 7 texels, 1.05 metres gives 8. Strips under 4 cm make
            // do with one row.
            chart.size = glm::max(IVec2(metres * density + 1.83f), metres.y < 0.04f ? IVec2(2, 1) : IVec2(2));
            texels += chart.size.x * chart.size.y;
        }
        if (texels <= texelBudget) break;
    }
    // Tallest first, so that the charts in a row are of similar height and little is wasted. Being
    // stable, the sort gives the same layout for the same geometry, which the hash depends on.
    std::ranges::stable_sort(charts, std::greater(), [](const Chart& chart) { return chart.size.y; });

    // Rows 0 and 1 are given to no chart, and the map is at least two high even without charts.
    IVec2 cursor{0, 2};
    lightmapHeight = cursor.y;
    for (Chart& chart : charts) {
        // A new row starts below the tallest chart so far. A chart can be 401 texels wide, so the
        // lightmap must not be narrower.
        if (cursor.x + chart.size.x > lightmapWidth) cursor = {0, lightmapHeight};
        chart.corner = cursor;
        cursor.x += chart.size.x;
        lightmapHeight = std::max(lightmapHeight, cursor.y + chart.size.y);
        for (auto& vertex : std::span(geometry.vertices).subspan(chart.firstVertex, chart.vertexCount)) {
            const auto share = [&](Vec3 axis) {
                return Clamp01(glm::dot(vertex.position - chart.origin, axis) / std::max(glm::dot(axis, axis), 1e-12f));
            };
            // Spread over size - 1, so that the edges fall on the chart's first and last texels
            // and not on a neighbour's. In a chart 7 wide at column 10, a vertex halfway across
            // gets 10 + 0.5 * 6 = 13.
            const Vec2 texel =
                Vec2(chart.corner) + Vec2(share(chart.across), share(chart.along)) * Vec2(chart.size - 1);
            vertex.lightmap = glm::round(texel * Geometry::lightmapSteps);
        }
    }
}

// Depends on order as well as values. Vectors are cut to about a thousandth of a unit, so smaller
// shifts may go unnoticed.
std::uint64_t Scenery::Hash() const {
    std::uint64_t sum = static_cast<std::uint64_t>(lightmapHeight);
    const auto add = [&](std::int64_t value) {
        sum = (sum ^ static_cast<std::uint64_t>(value)) * 0x100000001B3ull;
        sum ^= sum >> 31;
    };
    const auto addAll = [&](std::initializer_list<Vec3> vectors) {
        for (const Vec3 vector : vectors) {
            for (int axis = 0; axis < 3; ++axis) add(static_cast<std::int64_t>(vector[axis] * 997.3f));
        }
    };
    for (const auto& vertex : geometry.vertices)
        addAll({vertex.position}), add(vertex.lightmap.x << 16 | vertex.lightmap.y);
    for (const auto& piece : geometry.pieces) {
        addAll({Vec3(geometry.vertices[piece.firstVertex].color)});
        // The flags take the two lowest bits: 36 indices that cast a shadow and are no back side
        // give 146.
        add(piece.indexCount * 4 + piece.castsShadow * 2 + piece.backSide);
    }
    for (const Light& light : lights) {
        addAll({light.position, light.direction, light.color, {light.range, light.radius, light.outerCone}});
    }
    // Only these parts of the atmosphere are hashed directly; fog and ambient colour are applied
    // when drawing.
    addAll({atmosphere.moonColor.rgb(), atmosphere.TowardsMoon(), Vec3(atmosphere.indoorAmbient)});
    return sum;
}

void AddLight(LightCube& cube, Vec3 towards, Vec3 color) {
    for (int side = 0; side < 6; ++side) {
        cube[side] += Vec4(color, 0) * Clamp01(towards[side / 2] * (side % 2 == 0 ? 0.8f : -0.8f) + 0.2f);
    }
}

// Alpha holds how much sky each side sees, from 1 for up to 0.35 for down, and is multiplied by
// the ambient colour later.
LightCube OpenAirLight(const Atmosphere& atmosphere) {
    LightCube cube{};
    for (int side = 0; const float sky : {0.8f, 0.6f, 1.0f, 0.35f, 0.72f, 0.68f}) cube[side++].a = sky;
    AddLight(cube, atmosphere.TowardsMoon(), Linear(atmosphere.moonColor));
    return cube;
}

// Blends the eight probes around a point, which stand one unit apart, and gives nothing when none
// of them can be used.
std::optional<LightCube> ProbeGrid::At(Vec3 point) const {
    const Vec3 place = point - origin;
    const glm::ivec3 low = glm::floor(place);
    LightCube sum{};
    float total = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number pick the corner: 5 is one further along x and z but not y.
        const glm::ivec3 cell = low + glm::ivec3(corner & 1, corner >> 1 & 1, corner >> 2);
        if (glm::any(glm::lessThan(cell, glm::ivec3(0))) || glm::any(glm::greaterThanEqual(cell, size))) continue;
        const Probe& probe = probes[(cell.z * size.y + cell.y) * size.x + cell.x];
        // A probe with no clearance on any side holds no usable light.
        if (std::ranges::max(probe.clearance) == 0) continue;
        float weight = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float offset = place[axis] - static_cast<float>(cell[axis]);
            // Clearance is in hundredths, one for each direction. With 40 towards a point 0.5
            // away, the point lies 0.1 beyond what the probe sees, and its weight drops to the
            // floor of 0.002.
            const float beyond = std::abs(offset) - probe.clearance[axis * 2 + (offset < 0)] / 100.0f;
            // Never quite zero, so that a point cut off from all its probes still gets their
            // average instead of a division by zero.
            weight *= (1.001f - std::abs(offset)) * std::max(0.002f, 1 - Clamp01(beyond / 0.1f));
        }
        for (int side = 0; side < 6; ++side) sum[side] += PackedLight::Unpack(probe.light[side]) * weight;
        total += weight;
    }
    if (total == 0) return std::nullopt;
    for (Vec4& side : sum) side /= total;
    return sum;
}

// Gives nothing if the file is absent, too short or made for another layout, and the caller then
// has to estimate.
std::optional<BakedLight> BakedLight::Load(const std::filesystem::path& path, const Scenery& scenery) {
    constexpr int longestGrid = 200;
    std::ifstream file(path, std::ios::binary);
    LightFileHeader header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) || header.hash != scenery.hash) return std::nullopt;
    // Checked before anything is allocated. With at most 200 a side, the product below is 8
    // million and fits an int.
    if (glm::clamp(header.gridSize, 0, longestGrid) != header.gridSize) return std::nullopt;

    BakedLight baked{Image(Scenery::lightmapWidth, scenery.lightmapHeight), {}, {header.gridOrigin, header.gridSize}};
    baked.vertices.resize(scenery.geometry.vertices.size());
    baked.grid.probes.resize(header.gridSize.x * header.gridSize.y * header.gridSize.z);
    const auto read = [&](auto& list) {
        file.read(reinterpret_cast<char*>(list.data()), std::span(list).size_bytes());
    };
    // The sizes come from the scenery and the header, not from the lists themselves, so the order
    // must match that in Save.
    read(baked.lightmap.pixels), read(baked.vertices), read(baked.grid.probes);
    if (!file) return std::nullopt;
    return baked;
}

void BakedLight::Save(const std::filesystem::path& path, const Scenery& scenery) const {
    std::ofstream file(path, std::ios::binary);
    const auto write = [&](const auto& list) {
        file.write(reinterpret_cast<const char*>(list.data()), std::span(list).size_bytes());
    };
    write(std::array{LightFileHeader{scenery.hash, grid.origin, grid.size}});
    write(lightmap.pixels), write(vertices), write(grid.probes);
    // Flushing brings out errors that buffering would hide. What was written so far stays on disk,
    // and Load turns it down if it is too short.
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace Engine
