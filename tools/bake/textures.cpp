/*
 * Paints the material textures as tiles that repeat without a seam. A recipe starts from a plain
 * color and lays its coats in order over one grid of texels, each coat adding color, shade and
 * height. Later coats can depend on earlier ones through the block number kept in each texel. When
 * all are done, the heights are turned into light and the texels into an image.
 */
#include <algorithm>

#include "bake/jobs.h"
#include "engine/core/content.h"
#include "engine/core/fields.h"
#include "engine/core/random.h"
#include "engine/render/material_textures.h"

namespace Bake {
namespace {

using namespace Engine;

constexpr int side = MaterialTextures::side;
constexpr float pixel = 1.0f / side;

NAMED_ENUM(Pattern, noise, blocks, stones, stripes, marks, spot);

// Carries the state from coat to coat; the height is not seen until Recipe::Paint lights it.
struct Texel {
    Vec4 color;
    float height = 0;
    float block = 0;  ///< A number drawn for the block or stone that it is part of.
};

/// What a pattern is at one point.
struct Ink {
    float cover;
    float height;
    float choice = 0;  ///< From 0 to 1, the same all over one block, stone or mark.
};

// The remainder of a negative number is negative in C++, hence the second step: -1 in a period of
// 8 becomes 7.
int Wrap(int value, int period) {
    return (value % period + period) % period;
}

// Starts a new stream for each cell, so a cell gets the same number whichever texel asks, in
// whatever order.
float Chance(int x, int y, int seed) {
    return RandomStream(static_cast<std::uint64_t>(x * 73856093ll + y * 19349663ll + seed * 83492791ll)).Value();
}

// Takes a distance that is positive inside a shape. Without softness the border itself gets 0.5,
// which smooths it over about a pixel.
float Edge(float distance, float softness) {
    return glm::smoothstep(-0.6f * pixel, 0.6f * pixel + softness, distance);
}

/// From 0 to 1, and the same across opposite borders.
float Noise(Vec2 uv, IVec2 cells, int octaves, int seed) {
    float sum = 0, total = 0;
    // Each octave doubles the cells, and Wrap takes the doubled number, so all of them meet at the
    // borders. Dividing by the total weight keeps the sum from 0 to 1.
    for (float weight = 1; octaves-- > 0; weight *= 0.55f, cells *= 2, ++seed) {
        const Vec2 place = uv * Vec2(cells), ease = glm::smoothstep(Vec2(0), Vec2(1), glm::fract(place));
        const IVec2 low = glm::floor(place);
        const auto at = [&](int x, int y) { return Chance(Wrap(low.x + x, cells.x), Wrap(low.y + y, cells.y), seed); };
        sum += weight * glm::mix(glm::mix(at(0, 0), at(1, 0), ease.x), glm::mix(at(0, 1), at(1, 1), ease.x), ease.y);
        total += weight;
    }
    return sum / total;
}

/// One coat of a recipe; see docs/rendering.md.
struct Coat {
    Pattern pattern = Pattern::noise;
    IVec2 count{4};
    int seed = 0;
    // Without colors a coat still shades and adds relief.
    std::vector<Color> colors;
    float opacity = 1, shade = 0, relief = 0, wobble = 0, soft = 0;
    int octaves = 3;
    Vec2 range{0.2f, 0.8f};
    bool perBlock = false, alternate = false, scattered = true;
    float gap = 0.01f, shift = 0, round = 0, slope = 0, width = 0.5f, taper = 0;
    Vec2 size{0.05f}, angle{0};
    int points = 0;

    void Describe(Fields& fields) {
        fields.Required("pattern", pattern);
        fields("count", count), fields("seed", seed), fields("opacity", opacity), fields("shade", shade);
        fields("relief", relief), fields("wobble", wobble), fields("soft", soft), fields("octaves", octaves);
        fields("range", range), fields("perBlock", perBlock), fields("alternate", alternate), fields("gap", gap);
        fields("shift", shift), fields("round", round), fields("slope", slope), fields("width", width);
        fields("size", size), fields("angle", angle), fields("taper", taper), fields("points", points);
        fields("scattered", scattered), fields("colors", colors);
        // A single color replaces the list.
        if (Color color; fields("color", color)) colors = {color};
        // Stripes take the count as a direction, where 0 and negative numbers make sense. The
        // other patterns use it as a period or divide by it.
        fields.Expect(pattern == Pattern::stripes || (count.x > 0 && count.y > 0), "count", "positive numbers");
        fields.Expect(octaves >= 1 && octaves <= 8, "octaves", "1 to 8");
        fields.Expect(range.x < range.y, "range", "a rising pair");
        fields.Expect(size.x > 0 && size.y > 0 && size.x <= 1 && size.y <= 1, "size", "shares of the tile");
    }

    Ink Blocks(Vec2 uv) const {
        const int row = Wrap(static_cast<int>(std::floor(uv.y * count.y)), count.y);
        // Each row moves on by the shift. With 0.5 and three rows, the last row lines up with the
        // first one of the next tile, so an even number keeps the bond going.
        const Vec2 place = uv * Vec2(count) + Vec2(shift * row, 0);
        const int column = Wrap(static_cast<int>(std::floor(place.x)), count.x);
        const Vec2 within = glm::fract(place);
        // The distance to the nearest edges in shares of the tile: 0.1 into one of 4 blocks is
        // 0.025, less half a gap of 0.01 leaves 0.02.
        const Vec2 inset = (0.5f - glm::abs(within - 0.5f)) / Vec2(count) - gap / 2;
        // Blocks as wide as the tile run on into the next one.
        const Vec2 corner = round - Vec2(count.x == 1 && shift == 0 ? 1 : inset.x, inset.y);
        // The distance to a box with round corners. With round at 0 it is simply the smaller
        // inset.
        const float inside = round - glm::length(glm::max(corner, 0.0f)) - std::min(std::max(corner.x, corner.y), 0.0f);
        // Alternating blocks get 0.25 or 0.75, which picks the first or second of two colors. Even
        // counts keep that up across the borders.
        return {gap > 0 ? Edge(inside, 0) : 1, Edge(inside, soft + pixel) * (1 + slope * (within.y - 0.5f)),
                alternate ? 0.25f + 0.5f * ((row + column) % 2) : Chance(column, row, seed)};
    }

    Ink Stones(Vec2 uv) const {
        const Vec2 place = uv * Vec2(count);
        float nearest = 9, second = 9, choice = 0;
        for (int i = 0; i < 25; ++i) {
            const IVec2 cell = IVec2(glm::floor(place)) + IVec2(i % 5 - 2, i / 5 - 2);
            const auto draw = [&](int n) { return Chance(Wrap(cell.x, count.x), Wrap(cell.y, count.y), seed * 3 + n); };
            const float distance = glm::distance(place, Vec2(cell) + 0.12f + 0.76f * Vec2(draw(0), draw(1)));
            // Has to come before nearest changes, as the old nearest becomes the second. Distances
            // of 0.5 and then 0.3 leave 0.5 here and 0.3 there.
            second = std::min(second, std::max(distance, nearest));
            if (distance < nearest) nearest = distance, choice = draw(2);
        }
        // Half the difference is 0 where two stones meet and grows inwards, roughly the distance
        // to the border.
        const float inside = (second - nearest) / (2 * std::max(count.x, count.y)) - gap / 2;
        return {Edge(inside, 0), Edge(inside, soft + pixel), choice};
    }

    Ink Stripes(Vec2 uv) const {
        // Whole counts make the phase match at opposite borders. A count of {3, 4} gives slanting
        // stripes a fifth of the tile apart.
        const float phase = glm::fract(glm::dot(uv, Vec2(count)));
        const float cover = Edge((width / 2 - std::abs(phase - 0.5f)) / std::max(glm::length(Vec2(count)), 1.0f), soft);
        return {cover, cover};
    }

    /// An ellipse that can narrow to one end, or a star. `offset` is in halves of its size.
    Ink Blot(Vec2 offset, float choice) const {
        // With a taper of 0.5 the ellipse is half as wide at y = -1 and half as wide again at y =
        // 1. The floor keeps the divisor above 0.
        offset.x /= std::max(1 + taper * offset.y, 0.05f);
        float reach = 1;
        // The sine is 0 in as many directions as there are points, where the reach stays 1.
        // Halfway between, it drops to 1 - width.
        if (points > 0) reach -= width * std::sqrt(std::abs(std::sin(std::atan2(offset.y, offset.x) * points / 2)));
        const float inside = 1 - glm::length(offset) / reach;
        return {Edge(inside * reach * std::min(size.x, size.y) / 2, soft), std::sqrt(Clamp01(inside)), choice};
    }

    Ink InkAt(Vec2 uv, const Texel& texel) const {
        if (wobble > 0)
            uv += (Vec2(Noise(uv, IVec2(8), 3, seed + 50), Noise(uv, IVec2(8), 3, seed + 60)) - 0.5f) * 2.0f * wobble;
        switch (pattern) {
            case Pattern::blocks: return Blocks(uv);
            case Pattern::stones: return Stones(uv);
            case Pattern::stripes: return Stripes(uv);
            case Pattern::spot: return Blot((uv - 0.5f) * 2.0f / size, 0);
            default: break;
        }
        // Each block looks at another part of the noise, so a grain does not run on from one to
        // the next. This needs an earlier coat that set the block numbers.
        const float value = Noise(uv + (perBlock ? texel.block * 7 : 0), count, octaves, seed);
        return {glm::smoothstep(range.x, range.y, value), value};
    }

    void Apply(Ink ink, Texel& texel) const {
        if (!colors.empty()) {
            const Color color =
                colors[std::min(static_cast<std::size_t>(ink.choice * colors.size()), colors.size() - 1)];
            const float alpha = ink.cover * opacity * color.a, behind = texel.color.a * (1 - alpha);
            // Where neither the coat nor what is behind it has any alpha, the division would be 0
            // / 0.
            if (alpha > 0)
                texel.color = {(color.rgb() * alpha + Vec3(texel.color) * behind) / (alpha + behind), alpha + behind};
        }
        const bool ofPieces = pattern == Pattern::blocks || pattern == Pattern::stones || pattern == Pattern::marks;
        // Scrambles the choice, so that shade does not simply follow color: 0.25 gives a tone of
        // -0.35 and 0.75 gives 0.95. Other patterns darken where they are bare and lighten where
        // they cover.
        const float tone = ofPieces ? (glm::fract(ink.choice * 17.3f) * 2 - 1) * ink.cover : ink.cover * 2 - 1;
        texel.color *= Vec4(Vec3(1 + shade * tone), 1);
        texel.height += relief * ink.height;
        if (ofPieces) texel.block = ink.choice;
    }

    void PaintMarks(std::vector<Texel>& texels) const {
        RandomStream random(seed + 11);
        for (int i = 0; i < count.x * count.y; ++i) {
            const int column = i % count.x, row = i / count.x;
            const Vec2 within =
                scattered ? Vec2{random.Range(-0.3f, 1.3f), random.Range(-0.3f, 1.3f)} : Vec2(0.5f + shift * row, 0.5f);
            const Vec2 centre = (Vec2(column, row) + within) / Vec2(count);
            const Vec2 half = size * 0.5f * (scattered ? random.Range(0.6f, 1.2f) : 1);
            const float turn = glm::radians(random.Range(angle.x, angle.y)), choice = random.Value();
            // Turns the texel's offset rather than the mark, so that Blot can work along the
            // mark's own axes.
            const glm::mat2 unturn(std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn));
            const int reach = static_cast<int>(std::max(half.x, half.y) * side) + 2;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    // Left unwrapped for the distance and wrapped for the write, so a mark that
                    // crosses a border goes on at the opposite side.
                    const IVec2 at = IVec2(centre * static_cast<float>(side)) + IVec2(dx, dy);
                    const Ink ink = Blot(unturn * ((Vec2(at) + 0.5f) * pixel - centre) / half, choice);
                    if (ink.cover > 0) Apply(ink, texels[Wrap(at.y, side) * side + Wrap(at.x, side)]);
                }
            }
        }
    }

    void Paint(std::vector<Texel>& texels) const {
        if (pattern == Pattern::marks) return PaintMarks(texels);
        for (int i = 0; i < side * side; ++i)
            Apply(InkAt((Vec2(i % side, i / side) + 0.5f) * pixel, texels[i]), texels[i]);
    }
};

struct Recipe {
    Color color;
    std::vector<Coat> coats;

    void Describe(Fields& fields) {
        fields("color", color);
        fields("coats", coats);
    }

    Image Paint() const {
        std::vector<Texel> texels(side * side, {color.rgba()});
        for (int index = 0; Coat coat : coats) {
            // Coats with the same seed in the data still get different numbers. The loop works on
            // copies, so the recipe stays as it was.
            coat.seed += 100 * index++;
            coat.Paint(texels);
        }
        // Relief is painted in, as if lit from above and a little from the left.
        Image image(side, side);
        const auto height = [&](int x, int y) { return texels[Wrap(y, side) * side + Wrap(x, side)].height; };
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Needs the heights of all neighbours, so it has to wait until every coat is
                // painted. They wrap, which keeps the light seamless as well.
                const float rise = height(x, y + 1) - height(x, y - 1) + 0.6f * (height(x + 1, y) - height(x - 1, y));
                image.at(x, y) =
                    ToPixel(texels[y * side + x].color * Vec4(Vec3(1 + std::clamp(rise, -0.5f, 0.35f)), 1));
            }
        }
        return image;
    }
};

}  // namespace

void AddTextureJobs(Jobs& jobs) {
    const std::uint64_t baker = HashSources({"tools/bake/textures.cpp"});
    for (const auto& [name, definition] : Content::Library("textures")) {
        // The recipe is read while the jobs are listed and kept inside the job, so painting does
        // not need the definition again. An edit to the definition or to the painting code changes
        // the hash.
        jobs.push_back({"textures/" + name + ".png", Combine({baker, definition.Hash()}),
                        [recipe = Read<Recipe>(definition)](const std::filesystem::path& path) {
                            if (!recipe.Paint().SavePng(path))
                                throw std::runtime_error("cannot write " + path.string());
                        }});
    }
}

}  // namespace Bake
