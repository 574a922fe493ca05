/*
 * Turns a model's description into joints that hold placed surfaces, and gives a model back as
 * surfaces or triangles in its own space. ReadField reads a tree of parts, whose meshes are built
 * while they are described, and then walks the tree with AddTo. AddTo settles what a part inherits
 * and where its copies stand; AddOne stores the surfaces of one copy and goes on to the inner
 * parts. Surfaces are kept relative to their joint, so RestPose links joint space and model space.
 * New joints go at the end of the list, after their parents.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <optional>

#include "engine/core/random.h"

namespace Engine {
namespace {

// Multiplies local poses from the root down to this joint. The body has parent -1 and by default
// no offset, so its space is the model's space. The recursion ends because a parent's index is
// lower than its child's.
Mat4 RestPose(const Model& model, int joint) {
    if (joint < 0) return Mat4(1);
    Mat4 local = glm::mat4_cast(model.joints[joint].rotation);
    local[3] = Vec4(model.joints[joint].position, 1);
    return RestPose(model, model.joints[joint].parent) * local;
}

/// Reads a field that is one number or a list of them.
std::vector<float> Numbers(const Data& data, std::size_t fewest, std::size_t most, std::string_view expected) {
    const auto numbers = data.IsScalar() ? std::vector{Read<float>(data)} : Read<std::vector<float>>(data);
    if (numbers.size() < fewest || numbers.size() > most) data.Fail(fmt::format("expected {}", expected));
    return numbers;
}

template <class Point>
std::vector<Point> Points(const Data& data, std::size_t fewest) {
    auto points = Read<std::vector<Point>>(data);
    if (points.size() < fewest) data.Fail(fmt::format("expected at least {} points", fewest));
    return points;
}

/// A smooth line through the points, with that many steps from each to the next.
template <class Point>
std::vector<Point> Curved(const std::vector<Point>& points, int steps) {
    // Each stretch from b to c is a Catmull-Rom cubic that also looks at the neighbours a and d;
    // at the ends, the end point stands in for the missing neighbour. Step 0 gives b itself, so
    // the line passes through every given point, and one step returns the points unchanged. Three
    // points at 4 steps give 2 * 4 + 1 = 9. The list must not be empty.
    std::vector<Point> line;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point b = points[i], c = points[i + 1];
        const Point a = points[i > 0 ? i - 1 : i], d = points[std::min(i + 2, points.size() - 1)];
        for (int step = 0; step < steps; ++step) {
            const float t = static_cast<float>(step) / steps;
            line.push_back(b + 0.5f * t *
                                   (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a))));
        }
    }
    line.push_back(points.back());
    return line;
}

/// Moves each vertex by an amount that depends only on where it is, so that seams stay closed.
void Roughen(MeshData& mesh, float amount) {
    for (MeshData::Vertex& vertex : mesh.vertices) {
        // Rounds to a grid of about 3 mm, so that vertices at the same place get the same seed and
        // the same shift. The cells are 64 bits wide because the products are large: 10 m is cell
        // 3173, and times 83492791 that is about 265 billion.
        const glm::i64vec3 cell = glm::round(vertex.position * 317.3f);
        RandomStream random(static_cast<std::uint64_t>(cell.x * 73856093 + cell.y * 19349663 + cell.z * 83492791));
        for (int axis = 0; axis < 3; ++axis) vertex.position[axis] += random.Range(-amount, amount);
    }
    // The faces are no longer flat. Clearing this also lets ReadShape send the mesh through Facet,
    // which gives it fitting normals.
    mesh.planar = false;
}

struct Pose {
    Vec3 at{0};
    Vec3 rotation{0};
    Vec3 scale{1};

    void Describe(Fields& fields) {
        fields("at", at);
        fields("rotation", rotation);
        // These are single components of the same vector as `rotation`, and are read after it.
        fields("pitch", rotation.x);
        fields("yaw", rotation.y);
        fields("roll", rotation.z);
        fields("scale", scale);
        // The product is zero as soon as one axis is. Such a matrix has no inverse, which
        // AddJoint, AddOne and MeshData::Append need. Negative scales pass.
        fields.Expect(scale.x * scale.y * scale.z != 0, "scale", "no zero");
    }

    Mat4 matrix() const { return Placement(at, rotation, scale); }
};

struct Repeat {
    int count = 1;
    Vec3 step{0};
    Vec3 turn{0};

    void Describe(Fields& fields) {
        fields.Required("count", count);
        fields("step", step);
        // A list turns about all three axes, a single number about y only.
        fields.data()["turn"].IsList() ? fields("turn", turn) : fields("turn", turn.y);
    }
};

struct Scatter {
    int count = 0;
    int seed = 1;
    Vec3 box{0};
    Vec2 ring{0};
    Vec2 scale{1};
    float tilt = 0;

    void Describe(Fields& fields) {
        fields.Required("count", count);
        fields("seed", seed);
        fields("box", box);
        fields("ring", ring);
        fields("scale", scale);
        fields("tilt", tilt);
    }

    // Makes the placement of one item. The draws come in a fixed order from a shared stream, so
    // adding or moving one changes how every scatter with the same seed looks.
    Mat4 Draw(int index, RandomStream& random) const {
        const auto either = [&](float reach) { return random.Range(-reach, reach); };
        // Each item has its own slice of the circle and strays at most 0.4 of a slice from its
        // place, so neighbours cannot swap. With a count of 8 a slice is 45 degrees, and item 2
        // lands between 72 and 108.
        const float round = glm::two_pi<float>() * (static_cast<float>(index) + either(0.4f)) / count;
        const Vec3 onRing = Vec3(std::sin(round), 0, std::cos(round)) * random.Range(ring.x, ring.y);
        const Vec3 inBox{either(box.x / 2), either(box.y / 2), either(box.z / 2)};
        const Vec3 angles{either(tilt), either(180), either(tilt)};
        return Placement(onRing + inBox, angles, Vec3(random.Range(scale.x, scale.y)));
    }
};

/// What a part hands down to the parts in it.
struct Inherited {
    Mat4 matrix{1};
    Asset<const Material> material;
    Color color;
    float grain = 0;
    bool shadow = true;
    int joint = 0;
    // The signs of all `mirror` axes so far, without negative scales. Two mirrors on the same axis
    // cancel out.
    Vec3 mirrored{1};
};

/// One entry of a model's `parts`, or the model itself.
class Part {
public:
    void Describe(Fields& fields) {
        source_ = fields.data();
        // The pose comes before the shape, because ReadShape overwrites its position when `base`
        // is given.
        pose_.Describe(fields);
        ReadShape(fields);
        fields("model", model_);
        fields("swap", swap_);
        fields("parts", parts_);
        fields("joint", joint_);
        fields("material", material_);
        fields("color", color_);
        fields("grain", grain_);
        // Read after ReadShape, so that a given value wins over the false that `text` sets.
        fields("shadow", shadow_);
        fields("repeat", repeat_);
        fields("scatter", scatter_);
        fields("copies", copies_);
        fields("mirror", mirror_);
        fields.Expect(mirror_.find_first_not_of("xyz") == std::string::npos, "mirror", "axes, such as x or xz");
    }

    // `outer` is a copy, so what this part changes reaches the parts in it but not its siblings.
    void AddTo(Model& model, Inherited outer) const {
        if (material_) outer.material = material_;
        outer.color = color_.value_or(outer.color);
        outer.grain = grain_.value_or(outer.grain);
        outer.shadow = shadow_.value_or(outer.shadow);

        std::vector<Vec3> mirrors{Vec3(1)};
        for (const char axis : mirror_) {
            // Each axis doubles the list: "xz" gives the plain part, its mirror in x, its mirror
            // in z and the one in both. The loop runs over a copy, because push_back may move the
            // elements.
            for (Vec3 mirror : std::vector(mirrors)) mirror[axis - 'x'] *= -1, mirrors.push_back(mirror);
        }
        for (const Vec3 mirror : mirrors) {
            for (const Mat4& place : Places()) {
                Inherited own = outer;
                // The mirror stands to the left of the place, so it acts about the outer part's
                // origin: a part at x = 1 gets its twin at x = -1.
                own.matrix = outer.matrix * Placement(Vec3(0), Vec3(0), mirror) * place;
                own.mirrored *= mirror;
                AddOne(model, own);
            }
        }
    }

private:
    void ReadShape(Fields& fields) {
        int sides = 0, curve = 1;
        float bevel = 0, arc = 360, depth = 0.1f, height = 0.2f, weight = 0.14f, rough = 0;
        bool flat = false;
        std::optional<Vec3> from, to, base;
        // Kept as raw data, because only a tube reads it, as one number or a list.
        Data radius = source_.WithText("0.02");
        fields("sides", sides), fields("curve", curve), fields("bevel", bevel), fields("arc", arc);
        fields("depth", depth), fields("height", height), fields("weight", weight), fields("radius", radius);
        fields("rough", rough), fields("flat", flat), fields("from", from), fields("to", to), fields("base", base);
        fields.Expect(sides == 0 || (sides >= 3 && sides <= 64), "sides", "3 to 64");
        fields.Expect(curve >= 1 && curve <= 16, "curve", "1 to 16");
        if (from.has_value() != to.has_value()) source_.Fail("expected both from and to");
        // Small shapes get fewer sides unless `sides` is given. A cylinder of radius 0.04 gets 8;
        // a tube of that radius counts as 0.028 and gets 6.
        const auto sidesFor = [&](float size) { return sides ? sides : size < 0.035f ? 6 : size < 0.15f ? 8 : 12; };

        std::optional<MeshData> mesh;
        Data value;
        // Every shape name is asked for in turn, without else, so that a second shape in the same
        // part is noticed.
        const auto is = [&](std::string_view shape) {
            if (!fields(shape, value)) return false;
            if (mesh) value.Fail("expected one shape in a part; put the others in its `parts`");
            return true;
        };
        if (is("box")) mesh = Shapes::Box(Read<Vec3>(value), bevel);
        if (is("plane")) mesh = Shapes::Plane(Read<Vec2>(value));
        if (is("panel")) mesh = Shapes::Panel(Read<Vec2>(value));
        if (is("cylinder")) {
            const auto n = Numbers(value, 2, 3, "[radius, height] or [bottom radius, top radius, height]");
            // Counts from the end, so that two numbers use the radius twice: [0.1, 2] is 0.1 at
            // both ends, [0.1, 0.05, 2] narrows to 0.05.
            mesh = Shapes::Cylinder(n[0], n[n.size() - 2], n.back(), sidesFor(std::max(n[0], n[n.size() - 2])), bevel);
        }
        if (is("cone")) {
            const auto n = Numbers(value, 2, 2, "[radius, height]");
            mesh = Shapes::Cylinder(n[0], 0, n[1], sidesFor(n[0]), bevel);
        }
        if (is("sphere")) {
            const Vec3 radii = Read<Vec3>(value);
            if (std::min({radii.x, radii.y, radii.z}) <= 0) value.Fail("expected positive radii");
            mesh = Shapes::Sphere(radii, sidesFor(std::max(radii.x, radii.z)));
        }
        if (is("capsule")) {
            const auto n = Numbers(value, 2, 2, "[radius, height]");
            mesh = Shapes::Capsule(n[0], n[1], sidesFor(n[0]));
        }
        if (is("torus")) {
            const auto n = Numbers(value, 2, 2, "[radius of the ring, radius of its body]");
            mesh = Shapes::Torus(n[0], n[1], sidesFor(n[0] * 3), arc);
        }
        if (is("lathe")) {
            const auto profile = Curved(Points<Vec2>(value, 2), curve);
            mesh = Shapes::Lathe(profile, sidesFor(std::ranges::max(profile, {}, [](Vec2 p) { return p.x; }).x), arc);
        }
        if (is("extrude")) mesh = Shapes::Extrusion(Curved(Points<Vec2>(value, 3), curve), depth, bevel);
        if (is("tube")) {
            const auto radii = Numbers(radius, 1, 64, "a radius or a list of them");
            mesh = Shapes::Tube(Curved(Points<Vec3>(value, 2), curve), radii, sidesFor(radii[0] * 0.7f));
        }
        if (is("text")) {
            try {
                mesh = Shapes::Lettering(value.Text(), height, weight);
            } catch (const std::invalid_argument& error) {
                // Reports the problem at the text field, where the model's writer can find it.
                value.Fail(error.what());
            }
            shadow_ = false;
        }
        if (is("beam")) {
            if (!from) value.Fail("expected from and to with a beam");
            // The two numbers are the cross-section. The length runs along z, which LookRotation
            // then points from `from` to `to`.
            mesh = Shapes::Box(Vec3(Read<Vec2>(value), glm::distance(*from, *to)), bevel);
            inner_ = Placement((*from + *to) * 0.5f, ToEuler(LookRotation(*to - *from)));
        } else if (from) {
            if (mesh) source_.Fail("expected from and to with a beam, or alone as the corners of a box");
            mesh = Shapes::Box(*to - *from, bevel);
            // The middle goes into `inner_` rather than the pose, so that inner parts are not
            // shifted with the box.
            inner_ = Placement((*from + *to) * 0.5f);
        }
        if (base) pose_.at = *base;
        if (!mesh) return;
        // Raises the shape until its lowest point is at the part's origin: a box 2 high starts at
        // y = -1 and goes up by 1. This is measured before Roughen moves the vertices.
        if (base) inner_[3].y -= mesh->extent().min.y;
        if (rough > 0) Roughen(*mesh, rough);
        if ((flat || rough > 0) && !mesh->planar) mesh->Facet();
        // Shared by all copies of the part, so repeats cost only a placement each.
        mesh_ = std::make_shared<const MeshData>(std::move(*mesh));
    }

    // Lists a matrix for each combination of repeat, copy and scattered item: 3 repeats of 2
    // copies with 5 items make 30.
    std::vector<Mat4> Places() const {
        std::vector<Mat4> places;
        // One stream runs through all the loops, so each repeat and copy is scattered differently,
        // yet the same on every load.
        RandomStream random(scatter_ ? scatter_->seed : 0);
        for (int i = 0; i < repeat_.count; ++i) {
            const auto times = static_cast<float>(i);
            const Mat4 row = Placement(repeat_.step * times, repeat_.turn * times);
            for (const Pose& copy : copies_) {
                for (int n = 0; n < (scatter_ ? scatter_->count : 1); ++n) {
                    const Mat4 drawn = scatter_ ? scatter_->Draw(n, random) : Mat4(1);
                    // Items scatter in the part's own space, copies act outside its pose, and the
                    // repeat outermost. A `turn` therefore swings the part around the outer
                    // origin: 4 times 90 degrees with the part at x = 1 makes a ring.
                    places.push_back(row * copy.matrix() * pose_.matrix() * drawn);
                }
            }
        }
        return places;
    }

    void AddOne(Model& model, Inherited own) const {
        if (!joint_.empty()) own.joint = AddJoint(model, own);
        const Mat4 inJoint = own.joint == 0 ? own.matrix : glm::inverse(RestPose(model, own.joint)) * own.matrix;
        // Valid only until a joint is added, since that can move the whole list. Hence AddJoint
        // runs before this line and the inner parts come after the last use.
        std::vector<Surface>& surfaces = model.joints[own.joint].surfaces;
        if (mesh_) surfaces.push_back({mesh_, own.material, inJoint * inner_, own.color, own.grain, own.shadow});
        // Another model comes in at rest: its surfaces all join this part's joint, and its own
        // joints are not kept.
        for (Surface surface : model_ ? model_->SurfacesAtRest() : std::vector<Surface>()) {
            if (!surface.material) {
                // Takes only a material set on this very part, not an inherited one.
                surface.material = material_;
            } else if (const auto other = swap_.find(surface.material->resourceName); other != swap_.end()) {
                surface.material = other->second;
            }
            surface.placement = inJoint * surface.placement;
            surface.tint = surface.tint * own.color;
            surface.castsShadow &= own.shadow;
            surfaces.push_back(std::move(surface));
        }
        for (const Part& part : parts_) part.AddTo(model, own);
    }

    // Adds a joint below `own.joint`, which is still the parent's index here, and returns the new
    // index.
    int AddJoint(Model& model, const Inherited& own) const {
        std::string name = joint_;
        if (own.mirrored.x < 0) {
            // A copy mirrored in x changes sides, so "HandRight" becomes "HandLeft". Only the
            // first match is replaced.
            if (const auto at = name.find("Right"); at != std::string::npos) {
                name.replace(at, 5, "Left");
            } else if (const auto left = name.find("Left"); left != std::string::npos) {
                name.replace(left, 4, "Right");
            }
        }
        // Names must be unique, because ModelRenderer finds the scene objects of joints by name.
        if (std::ranges::count(model.joints, name, &Model::Joint::name) > 0) {
            source_.Fail(
                fmt::format("the joint '{}' comes twice; a mirrored one needs Right or Left in its name", name));
        }
        // A joint only moves and turns; scale and mirroring stay with its surfaces.
        const Mat4 local = glm::inverse(RestPose(model, own.joint)) * own.matrix;
        // Undoes the flip of the two axes before making a rotation of them. Mirrored in z, an
        // unturned part has its z axis at (0, 0, -1); times -1 it is (0, 0, 1) again, and the
        // joint stays unturned.
        const Quat rotation = LookRotation(Vec3(local[2]) * own.mirrored.z, Vec3(local[1]) * own.mirrored.y);
        model.joints.push_back({name, own.joint, local[3], rotation});
        return static_cast<int>(model.joints.size()) - 1;
    }

    Data source_;
    Pose pose_;
    Mat4 inner_{1};
    std::shared_ptr<const MeshData> mesh_;
    Asset<const Model> model_;
    std::map<std::string, Asset<const Material>> swap_;
    std::vector<Part> parts_;
    std::string joint_;
    Asset<const Material> material_;
    std::optional<Color> color_;
    std::optional<float> grain_;
    std::optional<bool> shadow_;
    Repeat repeat_;
    std::optional<Scatter> scatter_;
    // One default pose, so that a part without copies still has one place; an empty list would
    // give none.
    std::vector<Pose> copies_{1};
    std::string mirror_;
};

}  // namespace

void Model::Add(MeshData mesh, Asset<const Material> material, const Mat4& placement, Color tint) {
    joints[0].surfaces.push_back(
        {std::make_shared<const MeshData>(std::move(mesh)), std::move(material), placement, tint});
}

void Model::Add(const Model& other, const Mat4& placement, Color tint) {
    // The surfaces are gathered into a new list first, so a model can even be added to itself.
    for (Surface& surface : other.SurfacesAtRest()) {
        surface.placement = placement * surface.placement;
        surface.tint = surface.tint * tint;
        joints[0].surfaces.push_back(std::move(surface));
    }
}

std::vector<Surface> Model::SurfacesAtRest() const {
    std::vector<Surface> all;
    for (std::size_t joint = 0; joint < joints.size(); ++joint) {
        const Mat4 rest = RestPose(*this, static_cast<int>(joint));
        for (Surface surface : joints[joint].surfaces) {
            surface.placement = rest * surface.placement;
            all.push_back(std::move(surface));
        }
    }
    return all;
}

MeshData Model::Triangles() const {
    MeshData all;
    for (const Surface& surface : SurfacesAtRest()) all.Append(*surface.mesh, surface.placement);
    return all;
}

Extent Model::extent() const {
    // Measures the placed vertices themselves, which fits closer than turning boxes but builds the
    // whole mesh on each call.
    return Triangles().extent();
}

void ReadField(const Data& data, Model& model, Loading& loading) {
    constexpr int deepest = 24;
    thread_local int depth = 0;
    // Tested before the count goes up, so a call that fails here has nothing to undo. Depths 0 to
    // 24 pass, which allows 25 models nested on one thread.
    if (depth > deepest) data.Fail("this model contains itself");
    ++depth;
    // Lowers the count on every way out, also when an exception is thrown.
    const std::unique_ptr<int, void (*)(int*)> unwind(&depth, [](int* level) { --*level; });

    Part whole;
    ReadField(data.IsList() ? data.WithEntries({{"parts", data}}) : data, whole, loading);
    whole.AddTo(model, {});
}

}  // namespace Engine
