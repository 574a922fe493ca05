/*
 * Builds boxes, models, roofs, stairs, fences and scattered copies from the fields that content
 * gives. BuildingBlock::Describe calls each class's Build while a new model is open. Build reads
 * the fields, then adds what is seen through Draw and DrawBox and what is solid through Collide
 * and CollideBox; the two are separate, so a part can be seen without being solid. Where a default
 * comes from another field, that field has to be read first.
 */
#include "engine/blocks/blocks.h"

#include <algorithm>

#include "engine/blocks/walls.h"
#include "engine/core/random.h"
#include "engine/scene/type_registry.h"

namespace Engine {
namespace {

// The identity frame, for parts measured directly in the object's own space.
const Mat4 here(1);

/// A plain box.
class Block : public BuildingBlock {
    void Build(Fields& fields) override {
        Vec3 size{1};
        fields("size", size);
        // The size only sets the default corners, so it is read before them. A size of (2, 3, 4)
        // gives (-1, 0, -2) to (1, 3, 2): centred on the object in x and z, and standing on its
        // height.
        Vec3 min{-size.x / 2, 0, -size.z / 2}, max{size.x / 2, size.y, size.z / 2};
        fields("min", min);
        fields("max", max);
        Finish finish;
        float bevel = 0;
        fields("finish", finish);
        fields("bevel", bevel);
        DrawBox(here, min, max, finish, bevel);
        // The collision keeps the full corners, whatever the bevel.
        CollideBox(here, min, max);
    }
};

/// A model that is solid all over its extent.
class Prop : public BuildingBlock {
    void Build(Fields& fields) override {
        Asset<const Model> source;
        Color modelTint;
        bool round = false;
        fields.Required("model", source);
        fields("tint", modelTint);
        fields("round", round);
        // Without a model there is neither a mesh to draw nor an extent to collide with, so the
        // block stays empty.
        if (!source) return;
        Draw(*source, here, modelTint);
        const Extent extent = source->extent();
        Collide({round ? Shape::Kind::Cylinder : Shape::Kind::Box, extent.center(), noRotation, extent.size()});
    }
};

/// Two slopes with the ridge along x, or one that rises towards +z. Its object stands on the middle of the walls' top.
class Roof : public BuildingBlock {
    void Build(Fields& fields) override {
        Vec2 size{1};
        float rise = 1.5f, overhang = 0.4f;
        bool leanTo = false;
        // The trim starts as the one walls have, so a roof matches them unless content says
        // otherwise.
        Finish finish, trim = WallStyle().trim;
        std::optional<Finish> gable, inside;
        fields.Required("size", size);
        fields("rise", rise);
        fields("overhang", overhang);
        fields("leanTo", leanTo);
        fields("finish", finish);
        fields("inside", inside);
        fields("trim", trim);
        fields("gable", gable);

        constexpr float thickness = 0.12f, board = 0.05f, gableThickness = 0.2f, lining = 0.02f;
        // The level distance one slope covers. With size.y = 6 and a rise of 1.5, two slopes run 3
        // each, at about 26.6 degrees and 3.35 long; a lean-to runs the whole 6.
        const float run = leanTo ? size.y : size.y / 2;
        const float pitch = glm::degrees(std::atan2(rise, run));
        const float side = size.x / 2 + overhang;
        // Only a lean-to goes on past its high end, as two slopes meet at the ridge.
        const float top = std::hypot(rise, run) + (leanTo ? overhang : 0);
        for (int slope = 0; slope < (leanTo ? 1 : 2); ++slope) {
            // The frame's origin is on the wall top at -z and its z axis climbs the slope, so the
            // eaves lie at z = -overhang. The second slope is the first turned half way round.
            const Mat4 frame = Placement({}, {0, 180 * slope, 0}) * Placement({0, 0, -size.y / 2}, {-pitch, 0, 0});
            DrawBox(frame, {-side, 0, -overhang}, {side, thickness, top}, finish);
            // Only the slopes are solid; boards, trim and gables are just drawn.
            CollideBox(frame, {-side, 0, -overhang}, {side, thickness, top});
            // Boards under the tiles, for a roof that is seen from within.
            if (inside) DrawBox(frame, {-side, -lining, -overhang}, {side, 0, top}, *inside);
            DrawBox(frame, {-side, -0.06f, -overhang - board}, {side, thickness - 0.02f, -overhang}, trim);
            // The second slope's barge boards are a hair thinner, since they overlap the first's at the ridge.
            const float barge = side + board - 0.004f * slope;
            // For the end at -1 the first corner has the greater x. DrawBox takes the midpoint and
            // the absolute size, so the order of the corners does not matter.
            for (const float end : {-1.0f, 1.0f}) {
                DrawBox(frame, {end * side, -0.08f, -overhang - board}, {end * barge, thickness + 0.03f, top + board},
                        trim);
            }
        }
        // A square bar turned onto its edge covers the joint of the two slopes.
        if (!leanTo)
            DrawBox(Placement({0, rise + 0.07f, 0}, {45, 0, 0}), {-side, -0.09f, -0.09f}, {side, 0.09f, 0.09f}, trim);

        // The linings below belong to the gables, so without a gable `inside` only gives the
        // boards under the tiles.
        if (!gable) return;
        // The tip is at 0 for two slopes and at size.y / 2 for a lean-to, where the triangle gets
        // an upright back edge. The turn by -90 degrees then carries the outline's x to the roof's
        // +z.
        const Vec2 outline[] = {{-size.y / 2, 0}, {size.y / 2, 0}, {run - size.y / 2, rise}};
        for (const float end : {-1.0f, 1.0f}) {
            Draw(Shapes::Extrusion(outline, gableThickness), *gable,
                 Placement({end * (size.x - gableThickness) / 2, 0, 0}, {0, -90, 0}));
            if (inside) {
                Draw(Shapes::Extrusion(outline, lining), *inside,
                     Placement({end * (size.x / 2 - gableThickness - lining / 2), 0, 0}, {0, -90, 0}));
            }
        }
        // A lean-to is also open at its high side. This wall closes it between the two gables, so
        // it is shorter by their thickness at each end.
        if (leanTo) {
            const float inner = size.x / 2 - gableThickness, back = size.y / 2 - gableThickness;
            DrawBox(here, {-inner, 0, back}, {inner, rise, size.y / 2}, *gable);
            if (inside) DrawBox(here, {-inner, 0, back - lining}, {inner, rise, back}, *inside);
        }
    }
};

/// A straight flight that rises towards +z from its object.
class Stairs : public BuildingBlock {
    NAMED_MEMBER_ENUM(Rail, none, left, right, both);

    void Build(Fields& fields) override {
        constexpr float usualStep = 0.19f;
        fields("width", width_);
        fields.Required("rise", rise_);
        // The default run follows the rise just read: a rise of 2 gives 2.9.
        run_ = rise_ * 1.45f;
        fields("run", run_);
        bool open = false;
        Rail rail = Rail::none;
        Finish finish;
        fields("open", open);
        fields("rail", rail);
        fields("finish", finish);
        Finish trim = finish;
        fields("trim", trim);

        // The step height is fitted so that the last step ends exactly at the rise: 2 / 0.19
        // rounds to 11 steps of about 0.182. A rise too small for one usual step still gets one,
        // which also keeps the division below from zero.
        const int steps = std::max(1, static_cast<int>(std::lround(rise_ / usualStep)));
        // x is the depth of a step and y its height.
        const Vec2 step = Vec2(run_, rise_) / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            const Vec3 max{width_ / 2, step.y * (i + 1), step.x * (i + 1)};
            // A closed step is a block down to the floor, an open one only a tread 0.05 thick.
            DrawBox(here, {-max.x, open ? max.y - 0.05f : 0, max.z - step.x}, max, finish);
            // The collision reaches the floor even where the steps are open, so the space under an
            // open flight is solid.
            CollideBox(here, {-max.x, 0, max.z - step.x}, max);
        }
        if (open) {
            // Open treads get a beam along each side, from 0.08 below the slope line to 0.08 above
            // it.
            for (const float x : {-width_ / 2, width_ / 2}) AddAlongSlope(x, -0.08f, 0.16f, trim);
        }
        if (rail == Rail::left || rail == Rail::both) AddRail(-width_ / 2, trim);
        if (rail == Rail::right || rail == Rail::both) AddRail(width_ / 2, trim);
    }

    // Draws a bar from the foot of the flight to its head, `above` the slope line. It uses rise_
    // and run_, so both have to be read first; a rise of 3 and a run of 4 give a bar 5 long.
    void AddAlongSlope(float x, float above, float depth, const Finish& finish) {
        const Mat4 frame = Placement({x, above, 0}, {-glm::degrees(std::atan2(rise_, run_)), 0, 0});
        DrawBox(frame, {-0.035f, 0, 0}, {0.035f, depth, std::hypot(rise_, run_)}, finish);
    }

    void AddRail(float x, const Finish& finish) {
        constexpr float height = 1.0f, postSpacing = 0.6f, post = 0.025f;
        AddAlongSlope(x, height, 0.06f, finish);
        // Rounded down, so posts stand at least postSpacing apart unless the flight is shorter
        // than that: a run of 2.9 gives 4 spans and 5 posts. One span is the least, as the loop
        // divides by it.
        const int spans = std::max(1, static_cast<int>(run_ / postSpacing));
        for (int i = 0; i <= spans; ++i) {
            // The first and last posts are moved in by half their width, so that they stay within
            // the run.
            const Vec3 foot = Vec3(0, rise_, run_ - 2 * post) * (static_cast<float>(i) / spans) + Vec3(x, 0, post);
            DrawBox(here, foot - Vec3(post, 0, post), foot + Vec3(post, height + post, post), finish);
        }
        // The rail collides as one slanted plate of eight corners, so nothing slips through
        // between the posts.
        std::vector<Vec3> corners;
        for (const float side : {x - post, x + post}) {
            corners.insert(corners.end(),
                           {{side, 0, 0}, {side, height, 0}, {side, rise_, run_}, {side, rise_ + height, run_}});
        }
        Collide(Shape::Hull(std::move(corners)));
    }

    // These are members because AddAlongSlope and AddRail measure by them as well.
    float width_ = 1.2f;
    float rise_ = 1;
    float run_ = 1;
};

/// Posts and what is between them, along a path of (x, z) points.
class Fence : public BuildingBlock {
    NAMED_MEMBER_ENUM(Style, pickets, boards, rails, bars, mesh);

    void Build(Fields& fields) override {
        std::vector<Vec2> path;
        float postSpacing = 2;
        fields.Required("path", path);
        fields("style", style_);
        fields("height", height_);
        fields("finish", finish_);
        // The posts take the fence's finish unless they have their own, so this copy comes after
        // that finish is read.
        posts_ = finish_;
        fields("posts", posts_);
        fields("postSpacing", postSpacing);
        fields.Expect(postSpacing > 0, "postSpacing", "a positive distance");

        // A path of fewer than two points has no stretch and builds nothing.
        for (std::size_t i = 1; i < path.size(); ++i) {
            const Mat4 frame = Along(path[i - 1], path[i]);
            const float length = glm::distance(path[i - 1], path[i]);
            // The spacing is a wish that is fitted to the stretch: 5 / 2 rounds to 3 spans of
            // about 1.67.
            const int spans = std::max(1, static_cast<int>(std::lround(length / postSpacing)));
            const float post = style_ == Style::mesh || style_ == Style::bars ? 0.04f : 0.06f;
            // Later stretches leave out their first post, since the last one of the stretch before
            // stands on the same corner.
            for (int k = i == 1 ? 0 : 1; k <= spans; ++k) {
                const float x = length * k / spans;
                DrawBox(frame, {x - post, 0, -post}, {x + post, height_ + 0.08f, post}, posts_);
            }
            Fill(frame, length);
            // One box per stretch, whatever the style, so the gaps between pickets or rails do not
            // let anything through.
            CollideBox(frame, {0, 0, -0.1f}, {length, height_, 0.1f});
        }
    }

    void Fill(const Mat4& frame, float length) {
        // Each share is the height of a rail's middle as a part of the fence's height: 0.25 of 1.1
        // with a half of 0.035 spans 0.24 to 0.31.
        const auto rails = [&](std::initializer_list<float> shares, float half, const Finish& finish) {
            for (const float share : shares) {
                DrawBox(frame, {0, height_ * share - half, -0.02f}, {length, height_ * share + half, 0.02f}, finish);
            }
        };
        switch (style_) {
            case Style::pickets:
                rails({0.25f, 0.7f}, 0.035f, posts_);
                AddUprights(frame, length, 0.22f, 0.12f, 0.08f, 0.03f);
                break;
            case Style::boards:
                rails({0.2f, 0.8f}, 0.04f, posts_);
                // Boards nearly as wide as their spacing leave only a narrow gap.
                AddUprights(frame, length, 0.3f, 0.285f, 0.03f, 0.03f);
                break;
            case Style::bars:
                rails({0.1f, 0.85f}, 0.02f, posts_);
                // With no offset, bars stand in the plane of the rails and are all equally high.
                AddUprights(frame, length, 0.18f, 0.03f, 0.05f, 0);
                break;
            case Style::rails: rails({0.48f, 0.94f}, 0.04f, finish_); break;
            case Style::mesh:
                rails({0.98f}, 0.02f, posts_);
                Draw(Shapes::Panel({length, height_}), finish_, frame * Placement({length / 2, height_ / 2, 0}));
                break;
        }
    }

    /// Two flat faces each, as a fence has hundreds of them. No two are quite the same height.
    void AddUprights(const Mat4& frame, float length, float spacing, float width, float point, float offset) {
        // Rounded down and then spread evenly: 2 / 0.22 gives 9 uprights, each in the middle of
        // its share, the first at about 0.11. None stands right at a post.
        const int count = std::max(1, static_cast<int>(length / spacing));
        MeshData mesh;
        for (int i = 0; i < count; ++i) {
            const float x = length * (i + 0.5f) / count;
            // The offset sets both how far uprights stand in front of the middle and how uneven
            // they are: 0.03 lowers a top by up to 0.06.
            const float top = height_ - unevenness_.Range(0.0f, offset * 2);
            std::array<Vec3, 5> outline{{{x - width / 2, 0.03f, offset},
                                         {x + width / 2, 0.03f, offset},
                                         {x + width / 2, top - point, offset},
                                         {x, top, offset},
                                         {x - width / 2, top - point, offset}}};
            mesh.AddFace(outline);
            // The reversed order makes the second face look the other way, and the small shift
            // keeps the two from lying in one plane.
            std::ranges::reverse(outline);
            for (Vec3& corner : outline) corner.z -= 0.008f;
            mesh.AddFace(outline);
        }
        mesh.planar = true;
        Draw(std::move(mesh), finish_, frame);
    }

    Style style_ = Style::pickets;
    float height_ = 1.1f;
    Finish finish_;
    Finish posts_;
    // The fixed seed gives the same fence each time, while the stream runs on from stretch to
    // stretch so that they differ.
    RandomStream unevenness_{1};
};

/// Many copies of some models, each turned, sized and shaded by chance: over an area, or along a path.
class Scatter : public BuildingBlock {
    void Build(Fields& fields) override {
        std::vector<Asset<const Model>> models;
        std::vector<Vec4> avoid;
        Vec2 scale{0.85f, 1.2f};
        int count = 0, seed = 1;
        float shade = 0.15f, trunk = 0;
        fields.Required("models", models);
        fields.Required("count", count);
        fields("min", area_.min);
        fields("max", area_.max);
        fields("path", path_);
        fields("spread", spread_);
        fields("avoid", avoid);
        fields("scale", scale);
        fields("shade", shade);
        fields("trunk", trunk);
        fields("seed", seed);
        // An empty list would leave no model to pick below.
        fields.Expect(!models.empty(), "models", "at least one model");
        fields.Expect(path_.size() > 1 || area_.min != area_.max, "path", "two points or more, or min and max");

        RandomStream chance(seed);
        for (int i = 0; i < count; ++i) {
            // Braces are evaluated from left to right, so the first number always goes to x and a
            // seed keeps its layout.
            const Vec2 draw{chance.Value(), chance.Value()};
            // Along a path the copies are evenly spaced, then moved by up to spread_ in x and in
            // z: 4 copies start at shares 0.125, 0.375, 0.625 and 0.875. A path takes precedence
            // over the area.
            const Vec2 place = path_.empty() ? area_.min + area_.size() * draw
                                             : OnPath((i + 0.5f) / count) + (draw * 2.0f - 1.0f) * spread_;
            const Model& model = *models[chance.Range(0, static_cast<int>(models.size()))];
            const float yaw = chance.Range(0.0f, 360.0f);
            const float size = chance.Range(scale.x, scale.y);
            const float light = 1 - chance.Range(0.0f, shade);
            // An avoided box is [min x, min z, max x, max z]. Only the middle of a copy is tested,
            // so its edges may still reach in.
            const auto covers = [place](Vec4 box) { return Rect{{box.x, box.y}, {box.z, box.w}}.Contains(place); };
            // The test comes after every draw for this copy, so a changed `avoid` removes copies
            // without moving the others. Removed copies are not replaced, which makes `count` an
            // upper limit.
            if (std::ranges::any_of(avoid, covers)) continue;

            Draw(model, Placement({place.x, 0, place.y}, {0, yaw, 0}, Vec3(size)), {light, light, light});
            constexpr float trunkHeight = 3;
            // `trunk` is a radius that grows with the copy, 0.2 at size 1.1 being 0.44 across,
            // while the height stays at 3. At 0 the copies are not solid.
            const Vec3 trunkSize{2 * trunk * size, trunkHeight, 2 * trunk * size};
            if (trunk > 0) Collide({Shape::Kind::Cylinder, {place.x, trunkHeight / 2, place.y}, noRotation, trunkSize});
        }
    }

    // Turns a share of the whole length into a point. With stretches of 3 and 5, a share of 0.5 is
    // a distance of 4: 3 are used up and the point lies 1 / 5 along the second. The path must not
    // be empty.
    Vec2 OnPath(float share) const {
        float distance = 0;
        for (std::size_t i = 1; i < path_.size(); ++i) distance += glm::distance(path_[i - 1], path_[i]) * share;
        for (std::size_t i = 1; i < path_.size(); ++i) {
            const float length = glm::distance(path_[i - 1], path_[i]);
            // Strictly less, so a stretch of no length is passed over and never divided by.
            if (distance < length) return glm::mix(path_[i - 1], path_[i], distance / length);
            distance -= length;
        }
        // Reached at the very end of the path, also through rounding, and for a path of one point.
        return path_.back();
    }

    Rect area_;
    std::vector<Vec2> path_;
    float spread_ = 0.5f;
};

}  // namespace

// Slab, Wall and Room come from walls.h. A new block type has to join this list to be registered
// here.
void RegisterBlockTypes(TypeRegistry& types) {
    types.Add<Block, Prop, Slab, Wall, Room, Roof, Stairs, Fence, Scatter>();
}

}  // namespace Engine
