/*
 * Builds the whole sky once, in the constructor, as directions of length one around the viewer: a
 * dome coloured at its vertices, stars and a moon. Cloud feeds both the dome's colour and the
 * dimming of the stars, so the two agree. Stars are first sorted by patch, then dome and stars are
 * written patch by patch, so that each patch is one unbroken range of indices in either mesh.
 */
#include "engine/core/random.h"
#include "engine/render/shot_painter.h"

namespace Engine {
namespace {

constexpr int columns = 56, rows = 18;
constexpr int starCount = 700;
constexpr float moonRadius = 0.05f;
/// The patches that are drawn only when in view: so many slices by heading, each cut so many times by height.
constexpr int headings = 8, heights = 3;

/// From 0 to 1: long, soft banks that leave most of the sky clear.
float Cloud(Vec3 direction) {
    // Spreads the direction over a flat layer overhead. The 0.3 keeps the division finite at the
    // horizon, where the banks crowd together.
    const Vec2 p = Vec2(direction.x, direction.z) / (std::abs(direction.y) + 0.3f);
    const float banks =
        std::sin(p.x * 1.3f + 1.7f * std::sin(p.y * 1.1f + 2)) * std::sin(p.y * 2.9f + std::sin(p.x * 2.3f)) +
        0.35f * std::sin(p.x * 4.7f - p.y * 3.1f);
    return glm::smoothstep(0.1f, 1.1f, banks) * glm::smoothstep(0.03f, 0.25f, direction.y);
}

// Blends from the glow to the zenith between heights 0.05 and 0.75, then adds moonlight: a wide
// halo, and clouds lit by 0.13 away from the moon and up to 0.33 in front of it.
Vec3 SkyColor(const Atmosphere& air, Vec3 direction) {
    // It meets the fog at the horizon and is brighter just above, where the treetops need something to stand against.
    const float height = std::max(direction.y, 0.0f);
    const Vec3 glow = air.fogColor.rgb() * (1 + 0.25f * glm::smoothstep(0.0f, 0.14f, height));
    // Without the lower bound, the even powers below would light the sky opposite the moon as
    // well.
    const float nearMoon = std::max(glm::dot(direction, air.TowardsMoon()), 0.0f);
    const float moonlit =
        0.14f * std::pow(nearMoon, 10.0f) + Cloud(direction) * (0.13f + 0.2f * std::pow(nearMoon, 6.0f));
    return glm::mix(glow, air.zenithColor.rgb(), glm::smoothstep(0.05f, 0.75f, height)) + air.moonColor.rgb() * moonlit;
}

}  // namespace

Sky::Sky(const Atmosphere& atmosphere) {
    for (int row = 0; row <= rows; ++row) {
        // The last column repeats the first at 360 degrees, so a row has 57 vertices and no face
        // has to wrap round.
        for (int column = 0; column <= columns; ++column) {
            // The power packs rows towards the horizon, where the colour changes fastest: the
            // first is about 1.6 degrees high, the last about 6.9.
            const float height = 90 * std::pow(static_cast<float>(row) / rows, 1.4f);
            const Vec3 direction = FromEuler({-height, 360.0f * column / columns, 0}) * Axis::forward;
            dome.vertices.push_back({.position = direction, .color = ToPixel({SkyColor(atmosphere, direction), 1})});
        }
    }

    const auto add = [](Sprites& sprites, Vec3 direction, float radius, Vec4 color, std::uint8_t texture) {
        const auto [right, up] = FaceAxes(-direction);
        sprites.Add(direction, right * radius, up * radius, color, texture);
    };
    // Stars add their light, so the order in which they are drawn changes nothing.
    std::array<Sprites, headings * heights> starsOf;
    RandomStream random(7);
    for (int i = 0; i < starCount; ++i) {
        // The height is the sine of the angle, which spreads stars evenly over the sky; an even
        // angle would crowd them at the zenith.
        const float height = random.Range(0.08f, 1.0f), yaw = random.Range(0.0f, 360.0f);
        const float degreesUp = glm::degrees(std::asin(height));
        const Vec3 direction = FromEuler({-degreesUp, yaw, 0}) * Axis::forward;
        // Makes bright stars rare: a draw of 0.5 gives only 0.0625.
        const float magnitude = std::pow(random.Value(), 4.0f);
        const Vec3 color = glm::mix(Vec3(0.75f, 0.85f, 1), Vec3(1, 0.93f, 0.8f), random.Value());
        const float clear = (1 - Cloud(direction)) * glm::smoothstep(0.05f, 0.35f, height);
        const int heading = std::min(static_cast<int>(yaw / 360 * headings), headings - 1);
        // Undoes the dome's power curve, so both exponents must change together. At 30 degrees
        // this gives 1.37, hence band 1, whose rows span about 19 to 51 degrees. The bounds here
        // and above keep 90 and 360 degrees in the last patch.
        const int band = std::min(static_cast<int>(std::pow(degreesUp / 90, 1 / 1.4f) * heights), heights - 1);
        add(starsOf[heading * heights + band], direction, 0.003f + 0.003f * magnitude,
            {color * clear * (0.6f + 0.4f * magnitude), 0}, MaterialTextures::softSpot);
    }

    // Each patch takes 7 columns by 6 rows, which makes 252 dome indices.
    static_assert(columns % headings == 0 && rows % heights == 0);
    for (int heading = 0; heading < headings; ++heading) {
        for (int band = 0; band < heights; ++band) {
            // The counts start at 0 and are set below, once the patch's indices have been added.
            Patch& patch = patches.emplace_back(static_cast<std::uint32_t>(dome.indices.size()), 0,
                                                static_cast<std::uint32_t>(stars.indices.size()), 0);
            for (int column = heading * columns / headings + 1; column <= (heading + 1) * columns / headings;
                 ++column) {
                for (int row = band * rows / heights + 1; row <= (band + 1) * rows / heights; ++row) {
                    // The quad's corner with the highest row and column, which is why both loops
                    // start one further on. Row 1, column 1 is vertex 58, joined to 57, 0 and 1.
                    const auto at = static_cast<std::uint32_t>(row * (columns + 1) + column);
                    for (const std::uint32_t corner :
                         {at, at - 1, at - columns - 2, at, at - columns - 2, at - columns - 1}) {
                        dome.indices.push_back(corner);
                        patch.corners.push_back(dome.vertices[corner].position);
                    }
                }
            }
            const Sprites& own = starsOf[heading * heights + band];
            const auto first = static_cast<std::uint32_t>(stars.vertices.size());
            stars.vertices.insert(stars.vertices.end(), own.vertices.begin(), own.vertices.end());
            for (const std::uint32_t index : own.indices) stars.indices.push_back(first + index);
            // A star near the edge can stick out past the patch's part of the dome, so its corners
            // count too.
            for (const Geometry::Vertex& vertex : own.vertices) patch.corners.push_back(vertex.position);
            patch.domeCount = static_cast<std::uint32_t>(dome.indices.size()) - patch.firstDome;
            patch.starCount = static_cast<std::uint32_t>(stars.indices.size()) - patch.firstStar;
        }
    }
    add(moon, atmosphere.TowardsMoon(), moonRadius * 4.5f, {atmosphere.moonColor.rgb() * 0.8f, 0},
        MaterialTextures::softSpot);
    add(moon, atmosphere.TowardsMoon(), moonRadius, Vec4(1), MaterialTextures::moon);
}

}  // namespace Engine
