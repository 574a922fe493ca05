/*
 * Makes walls with openings, rooms and level plates out of faces and collision boxes. A wall is
 * treated as an upright rectangle of length by height: its openings become holes, Subtract cuts
 * the rest into strips, and each strip gets two faces and a solid box. AddBand lays skirting,
 * wainscot and plinth along the same strips, and AddJoinery frames and glazes the holes. A room is
 * up to four such walls with a floor and a ceiling, and AddPlate cuts those with Subtract too,
 * with z in place of height.
 */
#include "engine/blocks/walls.h"

#include <algorithm>

namespace Engine {
namespace {

// Strips no wider or higher than this are dropped, and an opening may overrun its wall by less
// than this, which absorbs rounding.
constexpr float sliver = 1e-3f;
constexpr float casingWidth = 0.09f;
// How far casings stand out from both faces of the wall.
constexpr float casingProud = 0.025f;
/// A casing reaches this far into its opening, so that it does not flicker against the wall's own reveal.
constexpr float casingLip = 0.006f;
constexpr float glazingBar = 0.035f;
constexpr float skirtingHeight = 0.13f;
constexpr float wainscotHeight = 1.0f;
constexpr float plinthHeight = 0.4f;

/// The area less the holes, as upright strips.
std::vector<Rect> Subtract(Rect area, std::vector<Rect> holes) {
    // Every side edge of a hole becomes a cut. Clamping keeps cuts within the area, and the empty
    // columns this may give are dropped as slivers.
    std::vector<float> cuts{area.min.x, area.max.x};
    for (const Rect& hole : holes) {
        for (const float x : {hole.min.x, hole.max.x}) cuts.push_back(std::clamp(x, area.min.x, area.max.x));
    }
    std::ranges::sort(cuts);
    // Ordered by lower edge, so that each column can be walked from the bottom up.
    std::ranges::sort(holes, {}, [](const Rect& hole) { return hole.min.y; });

    std::vector<Rect> pieces;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        const auto add = [&](float bottom, float top) {
            if (cuts[i] - cuts[i - 1] > sliver && top - bottom > sliver)
                pieces.push_back({{cuts[i - 1], bottom}, {cuts[i], top}});
        };
        // No hole begins or ends inside a column, so its middle tells whether a hole spans it.
        const float middle = (cuts[i - 1] + cuts[i]) / 2;
        float bottom = area.min.y;
        // A wall 4 by 3 with a window from (1.4, 0.9) to (2.6, 2.1) gives four pieces: a full
        // strip on either side, and in the middle one from 0 to 0.9 and one from 2.1 to 3.
        for (const Rect& hole : holes) {
            if (middle < hole.min.x || middle > hole.max.x) continue;
            add(bottom, std::min(hole.min.y, area.max.y));
            // The highest top so far counts, so overlapping holes do not bring back wall that one
            // of them removed.
            bottom = std::max(bottom, hole.max.y);
        }
        add(bottom, area.max.y);
    }
    return pieces;
}

/// Adds the flat side of a box between two corners that faces this way.
void AddSide(MeshData& mesh, Vec3 min, Vec3 max, Vec3 normal) {
    // The axis the side faces along; min and max must agree on it for the side to be flat.
    const int axis = normal.x != 0 ? 0 : normal.y != 0 ? 1 : 2;
    std::array corners{min, min, max, max};
    corners[1][(axis + 1) % 3] = max[(axis + 1) % 3];
    corners[3][(axis + 1) % 3] = min[(axis + 1) % 3];
    // The corners run round the positive axis, so a side that faces the other way needs them
    // reversed.
    if (normal[axis] < 0) std::ranges::reverse(corners);
    mesh.AddFace(corners);
    mesh.planar = true;
}

/// The faces that a rectangle's edges sweep between two depths: `facing` is 1 for a solid's and -1 for a hole's.
void AddRim(MeshData& mesh, Rect rect, float half, float facing, bool withBottom) {
    AddSide(mesh, {rect.min, -half}, {rect.min.x, rect.max.y, half}, -Axis::right * facing);
    AddSide(mesh, {rect.max.x, rect.min.y, -half}, {rect.max, half}, Axis::right * facing);
    AddSide(mesh, {rect.min.x, rect.max.y, -half}, {rect.max, half}, Axis::up * facing);
    if (withBottom) AddSide(mesh, {rect.min, -half}, {rect.max.x, rect.min.y, half}, -Axis::up * facing);
}

Rect PlaceOpening(const Opening& opening, Vec2 from, Vec2 to, float wallHeight, const Data& where) {
    const float length = glm::distance(from, to);
    // x and z are places in the block's own space, turned into a distance along the wall: on a
    // wall from x = 2 to x = 10, an x of 5 is 3 along. Without x, z or `at` the opening is
    // centred.
    const float middle = opening.x   ? (*opening.x - from.x) / (to.x - from.x) * length
                         : opening.z ? (*opening.z - from.y) / (to.y - from.y) * length
                                     : opening.at.value_or(length / 2);
    const Rect hole{{middle - opening.width / 2, opening.sill},
                    {middle + opening.width / 2, opening.sill + opening.height}};
    // Written as a negation so that NaN fails as well: x on a wall that runs along z divides by
    // zero, and comparisons with NaN are false.
    if (!(hole.min.x > -sliver && hole.max.x < length + sliver && hole.max.y < wallHeight + sliver)) {
        where.Fail(fmt::format("expected every opening to lie within the wall from {} to {}", from, to));
    }
    return hole;
}

Rect ReadArea(Fields& fields) {
    // The rectangle's y holds z here, since plates lie flat.
    Rect area;
    fields.Required("min", area.min);
    fields.Required("max", area.max);
    fields.Expect(area.max.x > area.min.x && area.max.y > area.min.y, "max", "[x, z] beyond min");
    return area;
}

std::vector<Rect> ReadHoles(Fields& fields, std::string_view name) {
    std::vector<Vec4> corners;
    fields(name, corners);
    std::vector<Rect> holes;
    // Each hole is written as [min x, min z, max x, max z].
    for (const Vec4 hole : corners) holes.push_back({{hole.x, hole.y}, {hole.z, hole.w}});
    return holes;
}

}  // namespace

void Opening::Describe(Fields& fields) {
    fields("kind", kind);
    // The kind is read first because it only changes defaults, which the fields below can still
    // override. A window starts as 1.2 square with its top at 2.1.
    if (kind == Kind::window) {
        width = height = 1.2f;
        sill = 0.9f;
        glazed = true;
    } else if (kind == Kind::crawl) {
        height = 0.8f;
    }
    // Gaps and crawl holes are left bare unless content asks for a frame.
    framed = kind == Kind::door || kind == Kind::window;
    fields("at", at);
    fields("x", x);
    fields("z", z);
    fields("width", width);
    fields("height", height);
    fields("sill", sill);
    fields("panes", panes);
    fields("glazed", glazed);
    fields("framed", framed);
    fields("glass", glass);
    fields.Expect(width > 0 && height > 0, "width", "a positive width and height");
}

void WallStyle::Describe(Fields& fields) {
    fields("height", height);
    fields("thickness", thickness);
    fields("outside", outside);
    fields("inside", inside);
    fields("trim", trim);
    fields("skirting", skirting);
    fields("wainscot", wainscot);
    fields("plinth", plinth);
    fields("glass", glass);
    fields("openings", openings);
    fields.Expect(height > 0 && thickness > 0, "height", "a positive height and thickness");
}

void Masonry::AddWall(Vec2 from, Vec2 to, const WallStyle& style, const Data& where) {
    const Mat4 frame = Along(from, to);
    const Rect whole{{0, 0}, {glm::distance(from, to), style.height}};
    const float half = style.thickness / 2;

    // Two meshes, as the two faces may differ in finish. The wall's ends and top and the sides of
    // its openings go with the outside.
    MeshData outside, inside;
    AddRim(outside, whole, half, 1, false);
    std::vector<Rect> holes;
    for (const Opening& opening : style.openings) {
        const Rect hole = holes.emplace_back(PlaceOpening(opening, from, to, style.height, where));
        // An opening that starts at the floor has no sill face.
        AddRim(outside, hole, half, -1, opening.sill > 0);
        AddJoinery(frame, hole, opening, style);
    }
    const std::vector<Rect> pieces = Subtract(whole, holes);
    for (const Rect& piece : pieces) {
        AddSide(outside, {piece.min, half}, {piece.max, half}, Axis::forward);
        AddSide(inside, {piece.min, -half}, {piece.max, -half}, -Axis::forward);
        // A box for each strip leaves the openings free to pass through.
        CollideBox(frame, {piece.min, -half}, {piece.max, half});
    }
    Draw(std::move(outside), style.outside, frame);
    Draw(std::move(inside), style.inside.value_or(style.outside), frame);

    // The plinth goes on the outer face; the other two go on the inner one, hence the negative
    // face and depth. Skirting stands out further than wainscot, so it stays visible in front of
    // it.
    if (style.plinth) AddBand(frame, pieces, plinthHeight, half, 0.02f, *style.plinth);
    if (style.wainscot) AddBand(frame, pieces, wainscotHeight, -half, -0.012f, *style.wainscot);
    if (style.skirting) AddBand(frame, pieces, skirtingHeight, -half, -0.02f, *style.skirting);
}

void Masonry::AddBand(const Mat4& frame, const std::vector<Rect>& pieces, float top, float face, float depth,
                      const Finish& finish) {
    MeshData band;
    for (const Rect& piece : pieces) {
        // Bands run along the floor, so the pieces above doors and windows get none.
        if (piece.min.y > sliver) continue;
        // A band ends where its piece does: under a sill at 0.9, the wainscot stops at 0.9 instead
        // of 1.
        const Vec2 corner{piece.max.x, std::min(top, piece.max.y)};
        const float front = face + depth;
        AddSide(band, {piece.min, front}, {corner, front}, Axis::forward * glm::sign(depth));
        // With a negative depth the front lies below the face in z; sorting the two keeps this
        // side facing up.
        AddSide(band, {piece.min.x, corner.y, std::min(face, front)}, {corner, std::max(face, front)}, Axis::up);
    }
    Draw(std::move(band), finish, frame);
}

void Masonry::AddJoinery(const Mat4& frame, Rect hole, const Opening& opening, const WallStyle& style) {
    const float depth = style.thickness / 2 + casingProud;
    // At the floor there is no lip, so that the casings of a door reach the ground.
    const Rect clear{hole.min + Vec2(casingLip, opening.sill > 0 ? casingLip : 0), hole.max - casingLip};
    if (opening.framed) {
        const float left = clear.min.x - casingWidth;
        const float right = clear.max.x + casingWidth;
        DrawBox(frame, {left, clear.min.y, -depth}, {clear.min.x, clear.max.y, depth}, style.trim);
        DrawBox(frame, {clear.max.x, clear.min.y, -depth}, {right, clear.max.y, depth}, style.trim);
        DrawBox(frame, {left, clear.max.y, -depth}, {right, clear.max.y + casingWidth, depth}, style.trim);
        if (opening.sill > 0) {
            constexpr float ledge = 0.04f;
            DrawBox(frame, {left - ledge, clear.min.y - 0.06f, -depth - ledge},
                    {right + ledge, clear.min.y, depth + ledge}, style.trim);
        }
    }
    // An opening without glass gets no collision and stays passable.
    if (!opening.glazed) return;

    // The whole thickness, so that nobody climbs onto the sill and nothing is dropped inside the wall.
    CollideBox(frame, {hole.min, -style.thickness / 2}, {hole.max, style.thickness / 2});
    // The opening's own glass comes first, then the wall's; the shared material is loaded only
    // when neither is given.
    const Finish glass = opening.glass ? *opening.glass
                         : style.glass ? *style.glass
                                       : Finish{Resources::Load<const Material>("glass")};
    DrawBox(frame, {hole.min, -0.005f}, {hole.max, 0.005f}, glass);
    // Axis 0 gives upright bars and axis 1 level ones. Three panes put bars at 1/3 and 2/3; one
    // pane gives none.
    for (int axis = 0; axis < 2; ++axis) {
        for (int bar = 1; bar < opening.panes[axis]; ++bar) {
            Rect strip = clear;
            const float middle =
                glm::mix(clear.min[axis], clear.max[axis], static_cast<float>(bar) / opening.panes[axis]);
            strip.min[axis] = middle - glazingBar / 2;
            strip.max[axis] = middle + glazingBar / 2;
            // The two directions differ in depth, so that their faces do not coincide where bars
            // cross.
            const float half = axis == 0 ? 0.028f : 0.022f;
            DrawBox(frame, {strip.min, -half}, {strip.max, half}, style.trim);
        }
    }
}

void Masonry::AddPlate(Rect area, float top, float thickness, const Finish& finish, const std::vector<Rect>& holes) {
    // The pieces are in x and z, so a piece's y becomes the box's z.
    for (const Rect& piece : Subtract(area, holes)) {
        const Vec3 min{piece.min.x, top - thickness, piece.min.y};
        const Vec3 max{piece.max.x, top, piece.max.y};
        DrawBox(Mat4(1), min, max, finish);
        CollideBox(Mat4(1), min, max);
    }
}

void Wall::Build(Fields& fields) {
    Vec2 from{0}, to{0};
    WallStyle style;
    fields.Required("from", from);
    fields.Required("to", to);
    style.Describe(fields);
    // A wall between equal points would have no direction for its frame.
    fields.Expect(from != to, "to", "[x, z] away from 'from'");
    AddWall(from, to, style, fields.data());
}

void Room::Build(Fields& fields) {
    const Rect area = ReadArea(fields);
    WallStyle common;
    common.Describe(fields);
    // Every side starts as a copy of the common style, so openings given here would appear in all
    // four walls.
    fields.Expect(common.openings.empty(), "openings", "them under north, east, south or west");

    // North and south take the corners.
    const float half = common.thickness / 2;
    const auto [min, max] = area;
    // The order of each pair keeps the outside on the left of the way. For a room 4 by 5 with
    // walls 0.2 thick, north and south are 4.2 long and east and west 4.8, so `at` counts from the
    // outer corner on north and south.
    const struct {
        const char* name;
        Vec2 from, to;
    } sides[] = {{"north", {min.x - half, max.y}, {max.x + half, max.y}},
                 {"east", {max.x, max.y - half}, {max.x, min.y + half}},
                 {"south", {max.x + half, min.y}, {min.x - half, min.y}},
                 {"west", {min.x, min.y + half}, {min.x, max.y - half}}};
    for (const auto& [name, from, to] : sides) {
        Data side;
        fields(name, side);
        if (side.IsScalar() && side.Text() == "none") continue;
        WallStyle style = common;
        // A plain list is short for a side that only has openings.
        if (side.IsList()) {
            ReadField(side, style.openings, fields.loading());
        } else {
            ReadField(side, style, fields.loading());
        }
        // Problems are reported at the side where there is one, otherwise at the room itself.
        AddWall(from, to, style, side.IsNull() ? fields.data() : side);
    }

    constexpr float plate = 0.2f;
    // Just inside the walls' outer faces and just above the ground outside, so that neither flickers against it.
    constexpr float clearance = 0.02f;
    // The plates reach under the walls to 0.005 short of their outer faces.
    const Rect covered{min - half + clearance / 4, max + half - clearance / 4};
    const std::vector<Rect> floorHoles = ReadHoles(fields, "floorHoles");
    const std::vector<Rect> ceilingHoles = ReadHoles(fields, "ceilingHoles");
    // A floor or ceiling is built only when its field is given.
    if (Finish floor; fields("floor", floor)) AddPlate(covered, clearance, plate / 2, floor, floorHoles);
    if (Finish ceiling; fields("ceiling", ceiling))
        AddPlate(covered, common.height - clearance / 4, plate, ceiling, ceilingHoles);
}

void Slab::Build(Fields& fields) {
    const Rect area = ReadArea(fields);
    // The top is at the object's height by default and the thickness goes down from it, from 0 to
    // -0.3.
    float top = 0, thickness = 0.3f;
    Finish finish;
    fields("top", top);
    fields("thickness", thickness);
    fields("finish", finish);
    AddPlate(area, top, thickness, finish, ReadHoles(fields, "holes"));
}

}  // namespace Engine
