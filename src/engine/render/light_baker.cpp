/*
 * Computes the light of a scene ahead of drawing: for lightmap texels, for vertices that have no
 * place in the lightmap, and for a grid of probes in the air. A first pass stores the direct light
 * of the moon and lamps in each sample, and a second sends rays out and gathers what the surfaces
 * they meet throw back, so the second depends on the first being finished. Buried samples are then
 * repaired, texels blurred within their charts, and the results packed. Without tracing the same
 * path runs over an empty ray tree, with no shadows, bounces or blur.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/render/ray_tree.h"
#include "engine/render/scenery.h"

namespace Engine {
namespace {

constexpr float lift = 0.012f;  ///< Off a surface, so that a ray does not meet the one that it leaves.
// A gathering ray that meets nothing within this distance counts as open, and brings ambient light
// but no bounce.
constexpr float gatherReach = 12;
constexpr float occlusionReach = 1.4f;
constexpr float moonReach = 60;
// The radius of the moon's disc as a share of its distance: at 60 the rays aim at spots within 60
// * 0.022 = 1.32 of its middle.
constexpr float moonSoftness = 0.022f;
constexpr float reflectance = 0.55f;  ///< Of a typical texture, before its tint.
constexpr float brightestBounce = 0.9f;
constexpr int texelRays = 16, vertexRays = 16, probeRays = 24;
constexpr float probeGridReach = 48, probeGridHeight = 10;

// Returns when all the work is done, because the jthreads join as the vector is destroyed. The
// counter hands out each index once but in no fixed order, so the work for one index must not rely
// on that for another. The count of threads may be reported as 0, which the clamp raises to 1.
template <class Work>
void ForEachInParallel(std::size_t count, const Work& work) {
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < std::clamp(std::thread::hardware_concurrency(), 1u, 8u); ++i) {
        workers.emplace_back([&] {
            for (std::size_t index; (index = next++) < count;) work(index);
        });
    }
}

/// Evenly spread directions: over the whole sphere, or about +z and as dense as a surface there takes light.
std::vector<Vec3> Spiral(int count, bool wholeSphere) {
    std::vector<Vec3> directions;
    for (int i = 0; i < count; ++i) {
        const float share = (static_cast<float>(i) + 0.5f) / count, angle = 2.399963f * i;
        // The square root crowds the directions towards +z in proportion to the cosine, so a plain
        // mean of what they see is already weighted as a surface needs. With 16 directions z runs
        // from about 0.98 down to 0.18.
        const float z = wholeSphere ? 1 - 2 * share : std::sqrt(1 - share);
        directions.emplace_back(Vec2(std::cos(angle), std::sin(angle)) * std::sqrt(1 - z * z), z);
    }
    return directions;
}

/// Eases bright light towards the most that can be stored, keeping its hue.
Pixel Finished(Vec4 light) {
    // All three channels are divided by the same number, which keeps the hue. A peak of 3.2
    // becomes 1.6, and however bright the light, the result stays below 3.2. Alpha passes through
    // as it is.
    const float peak = std::max({light.r, light.g, light.b});
    return PackedLight::Pack({Vec3(light) / (1 + peak / 3.2f), light.a});
}

/// More from above and from one side, so that the faces of a thing differ even where no lamp reaches.
float Modelling(Vec3 direction) {
    return 0.78f + glm::dot(direction, Vec3(0.16f, 0.32f, 0.05f));
}

// The light of one texel or vertex on its way through the passes. The colour of `gathered` is
// bounced light, and its alpha is the ambient share, kept apart from the colour. A buried sample
// lies in a solid, so its light is not used until something has replaced it.
struct Sample {
    Vec3 direct{0};
    Vec4 gathered{0};
    float openness = 1;
    bool buried = false;

    // With shares of 1, 1/2, 1/3 and so on this keeps a running mean, and the first share of 1
    // wipes out the starting values. Direct light is left alone, since it is blurred with weights
    // of its own.
    void TakeAfter(const Sample& other, float share) {
        gathered = glm::mix(gathered, other.gathered, share);
        openness = glm::mix(openness, other.openness, share);
    }
};

class Baker {
public:
    Baker(const Scenery& scenery, bool traced)
        : scenery_(scenery),
          geometry_(scenery.geometry),
          traced_(traced),
          tree_(traced ? geometry_ : nothing_),
          texels_(static_cast<std::size_t>(Scenery::lightmapWidth) * scenery.lightmapHeight),
          vertices_(geometry_.vertices.size()) {}

    BakedLight Bake() {
        // The bounce reads the direct light, so all of that comes first.
        ForEachSample([&](Sample& sample, Vec3 point, Vec3 normal, const Lights& lights, int) {
            // The cosine is applied here and not in ForEachSource, because probes take the same
            // sources without a normal.
            ForEachSource(point, normal, lights,
                          [&](Vec3 towards, Vec3 color) { sample.direct += color * glm::dot(normal, towards); });
        });
        ForEachSample([&](Sample& sample, Vec3 point, Vec3 normal, const Lights&, int pattern) {
            Gather(sample, point, normal, pattern);
        });
        // Needs the marks that Gather leaves, and has to come before the pieces are finished,
        // which would otherwise give these vertices a dimmed mean.
        ReviveBuriedVertices();

        BakedLight baked{Image(Scenery::lightmapWidth, scenery_.lightmapHeight),
                         std::vector(vertices_.size(), Pixel(0))};
        ForEachInParallel(scenery_.charts.size(),
                          [&](std::size_t i) { FinishChart(scenery_.charts[i], baked.lightmap); });
        for (const auto& piece : geometry_.pieces) FinishPiece(piece, baked.vertices);
        baked.grid = Probes();
        return baked;
    }

private:
    using Lights = std::vector<const Light*>;
    // One for each place in a block of 3 by 3 texels, numbered 0 to 8 by ForEachSample.
    static constexpr int patterns = 9;

    // A light adds nothing at or beyond its range, so those that do not reach the box can be
    // dropped before any ray is sent. The pointers lead into the scenery, which has to outlive the
    // list.
    Lights LightsNear(const Extent& extent) const {
        Lights near;
        for (const Light& light : scenery_.lights) {
            if (extent.DistanceTo(light.position) < light.range) near.push_back(&light);
        }
        return near;
    }

    std::size_t TexelAt(IVec2 texel) const {
        return static_cast<std::size_t>(texel.y) * Scenery::lightmapWidth + texel.x;
    }
    // A vertex with 0 here has no place in the lightmap and carries its own light. For the others
    // the entry in vertices_ keeps its defaults, and their light is in texels_.
    bool Charted(std::size_t vertex) const { return geometry_.vertices[vertex].lightmap.y != 0; }

    template <class Visit>
    void ForEachSample(const Visit& visit) {
        // Rows rather than charts are shared out, so that one large wall does not keep a single
        // thread busy while the others wait.
        std::vector<std::pair<const Scenery::Chart*, int>> rows;
        for (const auto& chart : scenery_.charts) {
            for (int y = 0; y < chart.size.y; ++y) rows.emplace_back(&chart, y);
        }
        ForEachInParallel(rows.size(), [&](std::size_t row) {
            const auto& [chart, y] = rows[row];
            // A little in from the edges, where the next face begins.
            const auto offset = [](Vec3 axis, int index, int count) {
                // The margin is 0.02 in world units, turned into a share of the axis: 0.01 for an
                // axis 2 long. It is at most half, so the clamp below keeps its limits in order on
                // a very thin face.
                const float margin = std::min(0.5f, 0.02f / (glm::length(axis) + 1e-6f));
                // A single row or column sits in the middle, which also avoids dividing by count -
                // 1 = 0.
                return axis * (count == 1 ? 0.5f : std::clamp(1.0f * index / (count - 1), margin, 1 - margin));
            };
            const Vec3 start = chart->origin + offset(chart->along, y, chart->size.y) + chart->normal * lift;
            Extent extent{start, start};
            extent.Add(start + chart->across);
            const Lights lights = LightsNear(extent);
            for (int x = 0; x < chart->size.x; ++x) {
                // Neighbours look in different directions, and the blur then shares what they saw.
                visit(texels_[TexelAt(chart->corner + IVec2(x, y))], start + offset(chart->across, x, chart->size.x),
                      chart->normal, lights, x % 3 + y % 3 * 3);
            }
        });
        ForEachInParallel(geometry_.pieces.size(), [&](std::size_t index) {
            const Geometry::Piece& piece = geometry_.pieces[index];
            const Lights lights = LightsNear(piece.extent);
            // `taken` is the last vertex that was really computed. Comparing with it, and not with
            // the one just before, keeps a chain of close vertices from copying the same light
            // further than 0.2.
            for (std::size_t i = piece.firstVertex, taken = i; i < piece.firstVertex + piece.vertexCount; ++i) {
                if (Charted(i)) continue;
                const auto &vertex = geometry_.vertices[i], &last = geometry_.vertices[taken];
                const bool alike = vertex.normal == last.normal && glm::distance(vertex.position, last.position) < 0.2f;
                // The first vertex would match itself, and a charted one has no light to copy, so
                // neither counts as a source.
                if (i > taken && alike && !Charted(taken)) {
                    vertices_[i] = vertices_[taken];
                    continue;
                }
                const Vec3 normal = vertex.Normal();
                // Slides the point up to 0.04 towards the middle of the piece. The part along the
                // normal is taken out below, so it stays level with the surface before it is
                // lifted off, and is less likely to start inside a neighbour that touches the
                // edge.
                const Vec3 inwards = ClampLength(piece.extent.center() - vertex.position, 0.04f);
                const Vec3 point =
                    vertex.position + inwards - normal * glm::dot(inwards, normal) + normal * lift * 2.0f;
                visit(vertices_[taken = i], point, normal, lights, -1);
            }
        });
    }

    /// A vertex in another solid may belong to triangles that show, as where trees crowd into each other: it takes
    /// the light of the nearest of their middles that is in the open, rather than the dark of the solid.
    void ReviveBuriedVertices() {
        // Kept apart until all threads are done, so that the rays sent meanwhile still read the
        // samples as the earlier passes left them.
        std::vector<std::optional<Sample>> revived(vertices_.size());
        ForEachInParallel(geometry_.pieces.size(), [&](std::size_t index) {
            const Geometry::Piece& piece = geometry_.pieces[index];
            const Lights lights = LightsNear(piece.extent);
            for (std::size_t first = piece.firstIndex; first + 2 < piece.firstIndex + piece.indexCount; first += 3) {
                const std::uint32_t* corners = &geometry_.indices[first];
                Vec3 middle{0};
                for (int i = 0; i < 3; ++i) middle += geometry_.vertices[corners[i]].position / 3.0f;
                for (int i = 0; i < 3; ++i) {
                    const std::uint32_t corner = corners[i];
                    // Triangles are tried in index order and the first open place wins; later ones
                    // that share the corner skip it.
                    if (Charted(corner) || !vertices_[corner].buried || revived[corner]) continue;
                    const Geometry::Vertex& vertex = geometry_.vertices[corner];
                    const Vec3 normal = vertex.Normal();
                    // Halfway to the middle comes first, being closer to the vertex. If both
                    // places are buried, the corner is left for another triangle or for
                    // FinishPiece.
                    for (const float share : {0.5f, 1.0f}) {
                        const Vec3 point = glm::mix(vertex.position, middle, share) + normal * lift * 2.0f;
                        Sample sample;
                        ForEachSource(point, normal, lights, [&](Vec3 towards, Vec3 color) {
                            sample.direct += color * glm::dot(normal, towards);
                        });
                        Gather(sample, point, normal, -1);
                        if (sample.buried) continue;
                        revived[corner] = sample;
                        break;
                    }
                }
            }
        });
        for (std::size_t i = 0; i < revived.size(); ++i) {
            if (revived[i]) vertices_[i] = *revived[i];
        }
    }

    /// The share of a disc that a point sees.
    float Visibility(Vec3 point, Vec3 towards, float distance, float radius) const {
        // An estimate has no shadows, so each source is wholly visible.
        if (!traced_) return 1;
        constexpr Vec2 spots[] = {{0.8f, 0.35f}, {-0.8f, -0.35f}, {-0.35f, 0.8f}, {0.35f, -0.8f}};
        const auto [right, up] = FaceAxes(towards);
        int seen = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec3 ray = towards * distance + (right * spots[i].x + up * spots[i].y) * radius;
            // Stops short of the source by its radius, at most halfway, so that the lamp's own
            // housing has less chance to block it. For a radius of 0.12 at a distance of 3 the
            // limit is 0.96.
            seen += !tree_.Blocked(point, ray, 1 - std::min(radius / distance, 0.5f));
            // The first two spots lie on opposite sides. If they agree, the answer is 0 or 1 after
            // two rays; the other two are spent only on a half shadow, which then comes out as
            // 0.25, 0.5 or 0.75.
            if (i == 1 && seen != 1) return static_cast<float>(seen) / 2;
        }
        return static_cast<float>(seen) / 4;
    }

    /// Calls back with the direction and the arriving colour of the moon and each lamp. A zero normal faces all ways.
    template <class Receive>
    void ForEachSource(Vec3 point, Vec3 normal, const Lights& lights, const Receive& receive) const {
        // A dot product with a zero normal is 0, which passes this test and the one for lamps, so
        // a probe receives from every side.
        if (glm::dot(normal, towardsMoon_) >= 0) {
            receive(towardsMoon_, moon_ * Visibility(point, towardsMoon_, moonReach, moonReach * moonSoftness));
        }
        for (const Light* light : lights) {
            const float strength = light->StrengthAt(point), distance = glm::distance(point, light->position);
            // Skips rays for light too faint to matter, and avoids dividing by a distance of 0 at
            // the lamp itself.
            if (strength < 0.001f || distance < 0.001f) continue;
            const Vec3 towards = (light->position - point) / distance;
            if (glm::dot(normal, towards) < 0) continue;
            receive(towards, light->color * strength * Visibility(point, towards, distance, light->radius));
        }
    }

    Vec3 BounceFrom(const RayTree::Hit& hit) const {
        const std::uint32_t* corners = &geometry_.indices[hit.firstIndex];
        // The hit holds the weights of the second and third corners, and the first has what
        // remains of 1.
        const Vec3 weights{1 - hit.weights.x - hit.weights.y, hit.weights};
        Vec3 light{0};
        // Starts at half a texel so that cutting off the fraction rounds to the nearest one.
        Vec2 texel{0.5f};
        for (int i = 0; i < 3; ++i) {
            light += vertices_[corners[i]].direct * weights[i];
            texel += Vec2(geometry_.vertices[corners[i]].lightmap) * (weights[i] / Geometry::lightmapSteps);
        }
        // The vertices of a charted face were never lit, so the sum above is 0 for them and the
        // texel replaces it.
        if (Charted(corners[0])) light = texels_[TexelAt(texel)].direct;
        // One ray that finds the bright spot beside a bulb would make a blotch.
        light /= std::max({1.0f, light.r / brightestBounce, light.b / brightestBounce});
        const Vec3 tint = Vec3(geometry_.vertices[corners[0]].color) / 255.0f;
        // The tint is drawn halfway to a light grey, so a strong colour does not flood the room.
        // White gives 0.85 * 0.55, or about 0.47 of the light.
        return light * glm::mix(tint, Vec3(0.7f), 0.5f) * reflectance;
    }

    /// What a ray sees; nothing when it meets the inside of a solid.
    std::optional<Sample> Look(Vec3 point, Vec3 direction) const {
        const auto hit = tree_.Nearest(point, direction, gatherReach);
        // Upward rays that escape bring the full open ambient, and the others a part of the indoor
        // one. The openness keeps its default of 1.
        if (!hit) return Sample{.gathered{0, 0, 0, direction.y > 0 ? Modelling(direction) + 0.1f : indoors_ * 0.6f}};
        if (hit->fromBehind) return std::nullopt;
        // Near surfaces darken what the ray brings: a hit at 0.7, half of the reach, gives 0.08 +
        // 0.92 * 0.5 = 0.54.
        const float openness = 0.08f + 0.92f * glm::smoothstep(0.0f, occlusionReach, hit->distance);
        return Sample{.gathered = Vec4(BounceFrom(*hit), indoors_ * Modelling(direction)) * openness,
                      .openness = openness};
    }

    void Gather(Sample& sample, Vec3 point, Vec3 normal, int pattern) const {
        if (!traced_) {
            sample.gathered = {0, 0, 0, Modelling(normal) * 0.8f};
            return;
        }
        const auto [right, up] = FaceAxes(normal);
        const Mat3 frame(right, up, normal);
        const int rays = pattern < 0 ? vertexRays : texelRays;
        int behind = 0;
        for (int i = 0; i < rays && !sample.buried; ++i) {
            const Vec3 direction = pattern < 0 ? vertexSpiral_[i] : texelSpiral_[i * patterns + pattern];
            if (const auto seen = Look(point, frame * direction)) {
                // The mean counts the rays that saw something, and those that met a back face are
                // left out of the divisor as well.
                sample.TakeAfter(*seen, 1 / static_cast<float>(i + 1 - behind));
            } else {
                // With 16 rays the fifth back face marks the sample as buried and ends the loop.
                // Up to four are forgiven, as happens beside thin or crossing parts.
                sample.buried = ++behind > rays / 4;
            }
        }
    }

    void FinishChart(const Scenery::Chart& chart, Image& lightmap) const {
        // Works on a copy of the chart, and neighbours outside it are not looked at, so light does
        // not leak between charts that merely lie side by side in the lightmap.
        std::vector<Sample> samples;
        for (int y = 0; y < chart.size.y; ++y) {
            const auto row = texels_.begin() + static_cast<std::ptrdiff_t>(TexelAt(chart.corner + IVec2(0, y)));
            samples.insert(samples.end(), row, row + chart.size.x);
        }
        // Replaces each sample by what `change` makes of its neighbours that are not buried.
        const auto sweep = [&](bool ofBuried, const auto& change) {
            // Neighbours are read from this copy, so the result does not depend on the order in
            // which texels are visited.
            const std::vector<Sample> before = samples;
            for (int y = 0; y < chart.size.y; ++y) {
                for (int x = 0; x < chart.size.x; ++x) {
                    Sample& sample = samples[y * chart.size.x + x];
                    if (sample.buried != ofBuried) continue;
                    float total = 0;
                    for (int row = std::max(y - 1, 0); row <= std::min(y + 1, chart.size.y - 1); ++row) {
                        for (int column = std::max(x - 1, 0); column <= std::min(x + 1, chart.size.x - 1); ++column) {
                            const Sample& other = before[row * chart.size.x + column];
                            if (!other.buried) change(sample, other, (row != y) + (column != x), total);
                        }
                    }
                }
            }
        };
        // Away from the edges a block of 3 by 3 holds all nine patterns, so the first pass already
        // averages 9 * 16 = 144 different directions.
        for (int pass = 0; pass < (traced_ ? 2 : 0); ++pass) {
            sweep(false,
                  [](Sample& sample, const Sample& other, int, float& total) { sample.TakeAfter(other, 1 / ++total); });
        }
        if (traced_) {
            sweep(false, [](Sample& sample, const Sample& other, int steps, float& total) {
                // Direct light gets one gentler blur, to keep the edges of shadows. With all nine
                // neighbours the weights add up to 3.6, so a texel keeps about 28% of its own
                // light.
                const float weight = steps == 0 ? 1 : steps == 1 ? 0.45f : 0.2f;
                sample.direct = glm::mix(sample.direct, other.direct, weight / (total += weight));
            });
        }
        // A texel inside a wall shows a little on both sides of it, so it takes after the darker.
        for (int pass = 0; pass < (traced_ ? 2 : 0); ++pass) {
            // The first open neighbour is copied whole, which also clears the mark, and the later
            // ones can only darken it. The second pass reaches texels two steps from the open;
            // those further in stay buried.
            sweep(true, [](Sample& sample, const Sample& other, int, float&) {
                sample = sample.buried
                             ? other
                             : Sample{glm::min(sample.direct, other.direct), glm::min(sample.gathered, other.gathered),
                                      std::min(sample.openness, other.openness)};
            });
        }
        for (int y = 0; y < chart.size.y; ++y) {
            for (int x = 0; x < chart.size.x; ++x) {
                lightmap.at(chart.corner.x + x, chart.corner.y + y) = Finished(LightOf(samples[y * chart.size.x + x]));
            }
        }
    }

    Vec4 LightOf(const Sample& sample) const {
        // What is still buried gets half the indoor ambient and no colour, so it is dim but not
        // black.
        if (sample.buried) return {0, 0, 0, indoors_ * 0.5f};
        // Direct light is dimmed in corners too: untrue, but it seats things where the shadows are too fine to show.
        return Vec4(sample.direct * glm::mix(0.4f, 1.0f, sample.openness), 0) + sample.gathered;
    }

    /// A buried vertex still colours the visible part of its triangles, so it takes after the rest of its piece.
    void FinishPiece(const Geometry::Piece& piece, std::vector<Pixel>& packed) const {
        const std::size_t end = piece.firstVertex + piece.vertexCount;
        // This start remains only if no vertex of the piece is in the open, since the first of
        // them is mixed in with a share of 1.
        Vec4 mean = LightOf({.buried = true});
        float count = 0;
        for (std::size_t i = piece.firstVertex; i < end; ++i) {
            if (!Charted(i) && !vertices_[i].buried) mean = glm::mix(mean, LightOf(vertices_[i]), 1 / ++count);
        }
        for (std::size_t i = piece.firstVertex; i < end; ++i) {
            if (!Charted(i)) packed[i] = Finished(vertices_[i].buried ? mean * 0.6f : LightOf(vertices_[i]));
        }
    }

    /// The grid covers the middle of the scene; distant backdrops and stages stay outside it.
    ProbeGrid Probes() const {
        if (geometry_.pieces.empty()) return {};
        Extent whole;
        for (const auto& piece : geometry_.pieces) whole.Add(piece.extent);
        Vec3 middle;
        for (int axis = 0; axis < 3; ++axis) {
            std::vector<float> places;
            for (const auto& piece : geometry_.pieces) places.push_back(piece.extent.center()[axis]);
            // The middle lies between the quartiles of the pieces' centres, so a few far ones
            // hardly move it: for 0, 1, 2, 3 and 100 it is (1 + 3) / 2 = 2, while the mean would
            // be above 21.
            std::ranges::sort(places);
            middle[axis] = axis == 1 ? 0 : (places[places.size() / 4] + places[places.size() * 3 / 4]) / 2;
        }
        // Off the round numbers, where walls and floors tend to be.
        const Vec3 low = glm::floor(glm::max(whole.min, middle - Vec3(probeGridReach, 3, probeGridReach))) -
                         Vec3(0.43f, 0.6f, 0.43f);
        const Vec3 high =
            glm::min(whole.max + Vec3(1, 3, 1), middle + Vec3(probeGridReach, probeGridHeight, probeGridReach));
        // Probes stand one unit apart. From -5.43 to 6 is 11.43, cut to 11, plus 1 makes 12 of
        // them, the last at 5.57.
        ProbeGrid grid{low, glm::max(glm::ivec3(high - low) + 1, 0)};
        grid.probes.resize(grid.size.x * grid.size.y * grid.size.z);
        ForEachInParallel(grid.size.y * grid.size.z, [&](std::size_t row) {
            // A row number counts y fastest and then z, so a probe's index is x + size.x * (y +
            // size.y * z).
            const Vec3 start = low + Vec3(0, row % grid.size.y, row / grid.size.y);
            const Lights lights = LightsNear({start, start + Vec3(grid.size.x, 0, 0)});
            for (int x = 0; x < grid.size.x; ++x)
                grid.probes[row * grid.size.x + x] = ProbeAt(start + Vec3(x, 0, 0), lights);
        });
        return grid;
    }

    ProbeGrid::Probe ProbeAt(Vec3 point, const Lights& lights) const {
        ProbeGrid::Probe probe;
        LightCube cube{};
        float weights[6] = {};
        int behind = 0;
        for (const Vec3 direction : traced_ ? probeSpiral_ : sides_) {
            const auto seen = Look(point, direction);
            // More than 6 of 24 back faces mean that the point is in a solid, and the probe is
            // returned with its default values.
            if (!seen && ++behind > probeRays / 4) return probe;
            for (int axis = 0; seen && axis < 3; ++axis) {
                // Even sides face along the positive axis and odd ones along the negative:
                // straight down, with y of -1, is side 3. Each ray counts for up to three sides,
                // by how far it points along them.
                const int side = axis * 2 + (direction[axis] < 0);
                cube[side] += seen->gathered * std::abs(direction[axis]);
                weights[side] += std::abs(direction[axis]);
            }
        }
        // The floor on the weight avoids dividing by 0 for a side that no ray with an answer
        // points to.
        for (int side = 0; side < 6; ++side) cube[side] /= std::max(weights[side], 0.01f);
        ForEachSource(point, Vec3(0), lights, [&](Vec3 towards, Vec3 color) { AddLight(cube, towards, color); });
        for (int side = 0; side < 6; ++side) {
            const auto wall = tree_.Nearest(point, sides_[side], 1);
            // In hundredths, up to 100: a wall at 0.375 is stored as 37, and none within reach as
            // 100.
            probe.clearance[side] = static_cast<std::uint8_t>(wall ? wall->distance * 100 : 100);
            probe.light[side] = Finished(cube[side]);
        }
        return probe;
    }

    // Members are set up in this order, not that of the constructor's list: the tree may be built
    // from nothing_, and the values further down read scenery_.
    const Scenery& scenery_;
    const Geometry& geometry_;
    const Geometry nothing_{};
    const bool traced_;
    const RayTree tree_;
    const Vec3 towardsMoon_ = scenery_.atmosphere.TowardsMoon();
    const Vec3 moon_ = Linear(scenery_.atmosphere.moonColor);
    // Squared, so a setting of 0.5 counts as 0.25.
    const float indoors_ = scenery_.atmosphere.indoorAmbient * scenery_.atmosphere.indoorAmbient;
    const std::vector<Vec3> texelSpiral_ = Spiral(texelRays * patterns, false);
    const std::vector<Vec3> vertexSpiral_ = Spiral(vertexRays, false);
    const std::vector<Vec3> probeSpiral_ = Spiral(probeRays, true);
    const std::vector<Vec3> sides_{Axis::right, -Axis::right, Axis::up, -Axis::up, Axis::forward, -Axis::forward};
    std::vector<Sample> texels_;
    std::vector<Sample> vertices_;
};

}  // namespace

// Both ways need the charts, pieces and lights of the scenery in place. This one pays for the
// rays; Estimate gives the same shape of result with lamps that shine through walls.
BakedLight BakedLight::Trace(const Scenery& scenery) {
    return Baker(scenery, true).Bake();
}

BakedLight BakedLight::Estimate(const Scenery& scenery) {
    return Baker(scenery, false).Bake();
}

}  // namespace Engine
