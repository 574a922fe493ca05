/*
 * Builds meshes from a few numbers, in two ways. Flat-sided solids hand whole faces to AddFace,
 * while round ones and letter strokes add rings of vertices that JoinRings stitches to the ring
 * before. Cylinder, Capsule and Torus just draw a profile and leave the rest to Lathe. JoinRings
 * looks at the end of the vertex list, so it has to run straight after the second ring of a pair
 * is added. The order of corners decides which way a surface faces.
 */
#include <algorithm>
#include <map>
#include <ranges>
#include <stdexcept>

#include "engine/render/mesh.h"

namespace Engine::Shapes {
namespace {

constexpr float fullTurn = glm::two_pi<float>();

// Starts the meshes that are made of whole flat faces. Lathe, Sphere, Tube and Lettering begin
// with a plain MeshData and leave the flag alone.
MeshData Planar() {
    MeshData mesh;
    mesh.planar = true;
    return mesh;
}

/// For a convex solid about the origin, whose corners may then come in either order.
void AddOutwardFace(MeshData& mesh, std::vector<Vec3> corners) {
    // The order of corners is right when this cross product points away from the origin.
    const Vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    // With the origin inside a convex solid, a corner lies on the outer side of its own face's
    // plane, so a negative product means that the order runs the wrong way.
    if (glm::dot(normal, corners[0]) < 0) std::ranges::reverse(corners);
    mesh.AddFace(corners);
}

/// Joins the last two rings of sides + 1 vertices, leaving out triangles that have shrunk to a line.
void JoinRings(MeshData& mesh, int sides) {
    // A ring has one vertex more than it has sides, because the last repeats the first with its
    // own texture coordinates. With 4 sides and 10 vertices, upper is 5 and lower is 0.
    const auto upper = static_cast<std::uint32_t>(mesh.vertices.size() - sides - 1);
    const std::uint32_t lower = upper - sides - 1;
    // Tells whether a ring's edge has any length. At the pole of a sphere or the centre of a cap
    // the whole ring sits in one point.
    const auto apart = [&](std::uint32_t first) {
        return glm::distance(mesh.vertices[first].position, mesh.vertices[first + 1].position) > 1e-6f;
    };
    for (int i = 0; i < sides; ++i) {
        // Of the two triangles between the rings, this one has its edge on the lower ring and the
        // next has it on the upper. A ring shrunk to a point therefore drops just its own, and the
        // band becomes a fan.
        if (apart(lower + i)) mesh.indices.insert(mesh.indices.end(), {lower + i, upper + i, lower + i + 1});
        if (apart(upper + i)) mesh.indices.insert(mesh.indices.end(), {lower + i + 1, upper + i, upper + i + 1});
    }
}

// The unit normal on the right of the way from one point to the other: going up, from (0, 0) to
// (0, 1), it is (1, 0). Profiles and outlines are run through in the direction that makes this
// side the outer one.
Vec2 RightOf(Vec2 from, Vec2 to) {
    return Normalized(Vec3(to.y - from.y, from.x - to.x, 0));
}

/// The offset that moves both edges at a corner one unit along their normals.
Vec2 Mitre(Vec2 before, Vec2 after) {
    // For normals (1, 0) and (0, 1) the result is (1, 1), which lies one unit out along both. The
    // floor of 0.6 takes over when the turn is sharper than about 114 degrees; it keeps the offset
    // below 1.83 units and avoids a division by zero when the edges double back.
    return (before + after) / std::max(1 + glm::dot(before, after), 0.6f);
}

Vec2 OnCircle(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

/// Strokes through points of a grid four wide and six high, two digits a point.
const std::map<char, std::string_view> glyphs = {{'A', "0004163644 4440 0242"},
                                                 {'B', "0006364544334241300001 0333"},
                                                 {'C', "4536160501103041"},
                                                 {'D', "01063645413000 0002"},
                                                 {'E', "46060040 0333"},
                                                 {'F', "460600 0333"},
                                                 {'G', "45361605011030414323"},
                                                 {'H', "0006 4046 0343"},
                                                 {'I', "1636 2620 1030"},
                                                 {'J', "464130100102"},
                                                 {'K', "0006 4602 1340"},
                                                 {'L', "060040"},
                                                 {'M', "0006 062346 4640"},
                                                 {'N', "0006 0640 4046"},
                                                 {'O', "2010010516364541302010"},
                                                 {'P', "00063645433202"},
                                                 {'Q', "2010010516364541302010 2240"},
                                                 {'R', "00063645443303 2340"},
                                                 {'S', "453616050413334241301001"},
                                                 {'T', "0646 2620"},
                                                 {'U', "060110304146"},
                                                 {'V', "0620 2046"},
                                                 {'W', "0610 1024 2430 3046"},
                                                 {'X', "0046 0640"},
                                                 {'Y', "062346 2320"},
                                                 {'Z', "0646 4600 0040"},
                                                 {'0', "2010010516364541302010"},
                                                 {'1', "1526 2620 1030"},
                                                 {'2', "051636454401 010040"},
                                                 {'3', "05163645443323 334241301001"},
                                                 {'4', "3036 3602 0242"},
                                                 {'5', "460604344341301001"},
                                                 {'6', "36160501103041423303"},
                                                 {'7', "0646 4610"},
                                                 {'8', "23130405163645443323 130201103041423313"},
                                                 {'9', "10304145361605041343"},
                                                 {'.', "2020"},
                                                 {',', "2110"},
                                                 {'!', "2622 2020"},
                                                 {'?', "05163645442322 2020"},
                                                 {'-', "1333"},
                                                 {'+', "0343 2125"},
                                                 {':', "2121 2424"},
                                                 {'\'', "2625"},
                                                 {'/', "1036"},
                                                 {'<', "350331"},
                                                 {'>', "154311"},
                                                 {'=', "0242 0444"},
                                                 {'&', "4014152635340201102042"},
                                                 {'$', "4515041333423101 2620"},
                                                 {'#', "1016 3036 0242 0444"},
                                                 {' ', ""}};

// Draws a line of at least two points as a flat ribbon facing -z. Each point becomes a pair of
// vertices, which is a ring of one side to JoinRings.
void AddStroke(MeshData& mesh, std::vector<Vec2> points, float halfWidth) {
    // A dot is written as the same point twice. Moving one a hair to the left gives the stroke a
    // direction, without which normalising would divide by zero.
    if (points.front() == points[1]) points.front().x -= halfWidth * 0.01f;
    // Both ends reach 0.8 of a half width further, so strokes that meet at a point overlap. It
    // also turns a dot into a patch about 1.6 half widths long and 2 wide.
    points.front() += glm::normalize(points.front() - points[1]) * halfWidth * 0.8f;
    points.back() += glm::normalize(points.back() - points[points.size() - 2]) * halfWidth * 0.8f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // These pick the segments on either side of the point. At the two ends both name the same
        // segment, and the mitre of a normal with itself is that normal.
        const std::size_t before = std::max<std::size_t>(i, 1), after = std::min(i + 1, points.size() - 1);
        const Vec2 side =
            Mitre(RightOf(points[before - 1], points[before]), RightOf(points[after - 1], points[after])) * halfWidth;
        // Left edge first, then right; the other order would turn the ribbon to face the other
        // way. The position doubles as the texture coordinate, so the texture runs on across
        // strokes.
        for (const Vec2 edge : {points[i] - side, points[i] + side}) {
            mesh.vertices.push_back({Vec3(edge, 0), -Axis::forward, edge});
        }
        if (i > 0) JoinRings(mesh, 1);
    }
}

}  // namespace

// Makes six faces, and with a bevel also twelve strips along the edges and eight triangles at the
// corners. A negative size gives the same box as a positive one.
MeshData Box(Vec3 size, float bevel) {
    const Vec3 outer = glm::abs(size) * 0.5f;
    // The limit leaves a face at least a twentieth of its half width, however large a bevel is
    // asked for.
    bevel = std::min(bevel, 0.95f * std::min({outer.x, outer.y, outer.z}));
    // The corner on the given sides, as the face across one axis has it.
    const auto corner = [&](int axis, Vec3 sides) {
        // Only the face's own axis keeps its full reach. In a box of size 2 with a bevel of 0.1,
        // the +x face has a corner at (1, 0.9, 0.9) and the +y face one at (0.9, 1, 0.9).
        Vec3 reach = outer - bevel;
        reach[axis] = outer[axis];
        return reach * sides;
    };
    MeshData mesh = Planar();
    for (int axis = 0; axis < 3; ++axis) {
        const int next = (axis + 1) % 3;
        // Places the values by axis, so that the loop body can be written once for x, y and z.
        const auto sides = [&](float own, float second, float third) {
            Vec3 result;
            result[axis] = own, result[next] = second, result[(axis + 2) % 3] = third;
            return result;
        };
        for (const float a : {-1.0f, 1.0f}) {
            AddOutwardFace(mesh, {corner(axis, sides(a, -1, -1)), corner(axis, sides(a, 1, -1)),
                                  corner(axis, sides(a, 1, 1)), corner(axis, sides(a, -1, 1))});
            // Without a bevel the faces already meet, and the strips would have no area.
            if (bevel <= 0) continue;
            for (const float b : {-1.0f, 1.0f}) {
                // Joins the face across this axis to the one across the next. Three axes with two
                // signs each for a and b give every one of the twelve edges once.
                AddOutwardFace(mesh, {corner(axis, sides(a, b, -1)), corner(axis, sides(a, b, 1)),
                                      corner(next, sides(a, b, 1)), corner(next, sides(a, b, -1))});
                // A corner touches all three axes, so its triangle is added in the first round
                // alone.
                if (axis != 0) continue;
                for (const float c : {-1.0f, 1.0f}) {
                    AddOutwardFace(mesh, {corner(0, {a, b, c}), corner(1, {a, b, c}), corner(2, {a, b, c})});
                }
            }
        }
    }
    return mesh;
}

// A single face looking up along +y; there is none underneath.
MeshData Plane(Vec2 size) {
    const Vec2 h = size * 0.5f;
    MeshData mesh = Planar();
    mesh.AddFace(std::vector<Vec3>{{-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}});
    return mesh;
}

// A single face looking along -z, the same way as the lettering.
MeshData Panel(Vec2 size) {
    const Vec2 h = size * 0.5f;
    MeshData mesh = Planar();
    mesh.AddFace(std::vector<Vec3>{{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}});
    return mesh;
}

// Turns a profile of (radius, height) points about the y axis. The outer side lies to the right of
// the profile's direction, so a solid is drawn from its bottom up. An arc of less than 360 degrees
// leaves the two ends open.
MeshData Lathe(std::span<const Vec2> profile, int sides, float arcDegrees) {
    // The cosine of about 50 degrees. The torus's turns of 45 degrees have 0.71 and are smoothed,
    // while a right angle has 0 and stays sharp.
    constexpr float sharpCosine = 0.64f;
    const float arc = glm::radians(arcDegrees);
    float widest = 0;
    for (const Vec2 point : profile) widest = std::max(widest, point.x);

    MeshData mesh;
    float along = 0;
    const auto addRing = [&](Vec2 point, Vec2 normal) {
        // The last vertex of a full turn lies on the first but has a texture coordinate one turn
        // further on, so the texture does not run backwards across the seam.
        for (int i = 0; i <= sides; ++i) {
            // Half a side round, so that a shape of few sides has a flat one towards each axis.
            const float angle = arc * (static_cast<float>(i) + (arcDegrees < 360 ? 0 : 0.5f)) / sides;
            const Vec2 out = OnCircle(angle);
            // Flat ends take their texture straight from above. Wrapped round, it would be
            // squeezed together towards the centre.
            const bool level = std::abs(normal.y) > 0.99f;
            mesh.vertices.push_back({{out.x * point.x, point.y, out.y * point.x},
                                     {out.x * normal.x, normal.y, out.y * normal.x},
                                     level ? out * point.x : Vec2(angle * widest, -along)});
        }
    };
    // Whether the ring added last can also begin the next band. At a sharp bend it cannot, as its
    // normals belong to the band below.
    bool ringShared = false;
    for (std::size_t i = 1; i < profile.size(); ++i) {
        // A repeated point has no direction to take a normal from. Profiles do contain them: a
        // cylinder without a bevel repeats the points at its rims.
        if (profile[i] == profile[i - 1]) continue;
        const Vec2 normal = RightOf(profile[i - 1], profile[i]);
        if (!ringShared) addRing(profile[i - 1], normal);
        // Measured along the slope and not by height, so the texture keeps its scale on cones and
        // caps.
        along += glm::distance(profile[i - 1], profile[i]);
        const Vec2 next = i + 1 < profile.size() ? RightOf(profile[i], profile[i + 1]) : Vec2(0);
        // A level band does not share a ring even where the bend is gentle, because its texture
        // coordinates are of the other kind. After the last point, next is zero, so the test fails
        // there too.
        ringShared = glm::dot(normal, next) > sharpCosine && std::max(std::abs(normal.y), std::abs(next.y)) < 0.99f;
        addRing(profile[i], ringShared ? glm::normalize(normal + next) : normal);
        JoinRings(mesh, sides);
    }
    return mesh;
}

// Runs the profile from the centre of the bottom to the centre of the top. A radius of 0 at one
// end gives a cone, whose repeated points Lathe skips.
MeshData Cylinder(float bottomRadius, float topRadius, float height, int sides, float bevel) {
    const float half = height * 0.5f;
    // A bevel can be no larger than the radius or half the height, or the profile would cross the
    // axis or itself.
    const float low = std::min({bevel, bottomRadius, half}), high = std::min({bevel, topRadius, half});
    std::vector<Vec2> profile{{0, -half}, {bottomRadius - low, -half}};
    // Light is kept at the vertices, so a tall post needs some along its length.
    const int spans = bottomRadius < 0.5f ? std::clamp(static_cast<int>(height / 1.2f), 1, 4) : 1;
    // A narrow post 3 high gets 2 spans and one 6 high gets the most, 4. The radius is blended
    // along with the height, so a taper stays straight.
    for (int i = 0; i <= spans; ++i) {
        profile.push_back(glm::mix(Vec2(bottomRadius, low - half), Vec2(topRadius, half - high), 1.0f * i / spans));
    }
    profile.insert(profile.end(), {{topRadius - high, half}, {0, half}});
    return Lathe(profile, sides);
}

// Each of the radii must be above zero, since the normals are divided by them.
MeshData Sphere(Vec3 radii, int sides) {
    const int rings = std::max(3, (sides + 1) / 2);
    const float girth = (radii.x + radii.z) * 0.5f;
    MeshData mesh;
    for (int ring = 0; ring <= rings; ++ring) {
        // The angle climbs from a quarter turn below to a quarter turn above, so x is the ring's
        // width and y its height.
        const Vec2 rise = OnCircle(fullTurn * (0.5f * ring / rings - 0.25f));
        for (int i = 0; i <= sides; ++i) {
            // The cosine of a rounded quarter turn is not quite 0. Setting it makes the poles true
            // points, which JoinRings can recognise.
            const Vec2 out = OnCircle(fullTurn * i / sides) * (ring % rings == 0 ? 0 : rise.x);
            const Vec3 direction{out.x, rise.y, out.y};
            // Dividing by the radii, where the position is multiplied by them, keeps the normals
            // at right angles to a stretched sphere.
            mesh.vertices.push_back({direction * radii, glm::normalize(direction / radii),
                                     Vec2(girth * i / sides, -0.5f * radii.y * ring / rings) * fullTurn});
        }
        if (ring > 0) JoinRings(mesh, sides);
    }
    return mesh;
}

// The height includes both caps: with a radius of 0.3 and a height of 1.8, the caps are centred at
// -0.6 and 0.6. If the height is less than twice the radius, the result is a sphere, taller than
// was asked.
MeshData Capsule(float radius, float height, int sides) {
    constexpr int steps = 3;
    const float straight = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vec2> profile;
    for (int i = -steps; i <= 0; ++i)
        profile.push_back(OnCircle(fullTurn * i / (4 * steps)) * radius - Vec2(0, straight));
    for (int i = 0; i <= steps; ++i)
        profile.push_back(OnCircle(fullTurn * i / (4 * steps)) * radius + Vec2(0, straight));
    return Lathe(profile, sides);
}

// The radius goes to the middle of the tube, so 1 with a thickness of 0.2 reaches from 0.8 to 1.2.
// The circle starts on the inside and goes down first, which puts the right of its direction
// outside the tube.
MeshData Torus(float radius, float thickness, int sides, float arcDegrees) {
    constexpr int steps = 8;
    std::vector<Vec2> profile;
    for (int i = 0; i <= steps; ++i) profile.push_back(Vec2(radius, 0) - OnCircle(fullTurn * i / steps) * thickness);
    return Lathe(profile, sides, arcDegrees);
}

MeshData Extrusion(std::span<const Vec2> outline, float depth, float bevel) {
    std::vector<Vec2> points(outline.begin(), outline.end());
    const std::size_t count = points.size();
    float area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Adds up twice the signed area, which is positive for an outline that runs
        // counterclockwise. RightOf points out of such an outline, so one that runs the other way
        // is reversed.
        area += points[i].x * points[(i + 1) % count].y - points[i].y * points[(i + 1) % count].x;
    }
    if (area < 0) std::ranges::reverse(points);

    const float half = depth * 0.5f;
    bevel = std::min(bevel, half * 0.95f);
    // The outline at one depth, drawn in by inset. The mitre makes the border equally wide along
    // edges that meet at an angle.
    const auto ring = [&](float z, float inset) {
        std::vector<Vec3> corners;
        for (std::size_t i = 0; i < count; ++i) {
            const Vec2 out =
                Mitre(RightOf(points[(i + count - 1) % count], points[i]), RightOf(points[i], points[(i + 1) % count]));
            corners.emplace_back(points[i] - out * inset, z);
        }
        return corners;
    };
    // With a depth of 1 and a bevel of 0.1 these lie at -0.5, -0.4, 0.4 and 0.5, the outer two
    // drawn in by 0.1.
    std::vector<Vec3> rings[] = {ring(-half, bevel), ring(bevel - half, 0), ring(half - bevel, 0), ring(half, bevel)};
    MeshData mesh = Planar();
    for (int r = 0; r < 3; ++r) {
        // The middle band is the side wall. The other two are the bevels, which have no area when
        // the bevel is 0.
        for (std::size_t i = 0; i < count && (r == 1 || bevel > 0); ++i) {
            const std::size_t next = (i + 1) % count;
            mesh.AddFace(std::vector{rings[r][i], rings[r][next], rings[r + 1][next], rings[r + 1][i]});
        }
    }
    // This end looks towards -z, so its corners must run the other way. The bands above have used
    // the ring by now, so it can be reversed in place.
    std::ranges::reverse(rings[0]);
    mesh.AddFace(rings[0]);
    mesh.AddFace(rings[3]);
    return mesh;
}

// Needs at least two points and one radius. The radii are spread over the points by their number
// and not by length.
MeshData Tube(std::span<const Vec3> path, std::span<const float> radii, int sides) {
    MeshData mesh;
    const std::size_t last = path.size() - 1;
    Vec3 side = FaceAxes(Normalized(path[1] - path[0])).first;
    float along = 0;
    for (std::size_t i = 0; i <= last; ++i) {
        const Vec3 before = i > 0 ? Normalized(path[i] - path[i - 1]) : Vec3(0);
        // The mean of the directions in and out of the point, so a ring at a bend leans halfway.
        // At the ends one of them is zero and the other counts alone.
        const Vec3 heading = Normalized(before + (i < last ? Normalized(path[i + 1] - path[i]) : Vec3(0)));
        // Carried on from the ring before, so that the tube does not twist.
        side = Normalized(side - heading * glm::dot(side, heading));
        if (i > 0) along += glm::distance(path[i - 1], path[i]);
        // With 3 radii on 5 points, point 1 is at place 0.5, halfway between the first two radii.
        const float place = static_cast<float>(i * (radii.size() - 1)) / last;
        const auto lower = static_cast<std::size_t>(place);
        const float radius = glm::mix(radii[lower], radii[std::min(lower + 1, radii.size() - 1)], place - lower);

        // A capSide of 0 makes a ring of the wall, with normals pointing outwards; -1 or 1 makes
        // one of an end cap, with normals along the path.
        const auto addRing = [&](float reach, float capSide, bool joined) {
            for (int s = 0; s <= sides; ++s) {
                const Vec2 turn = OnCircle(fullTurn * (s + 0.5f) / sides);
                const Vec3 out = side * turn.x + glm::cross(side, heading) * turn.y;
                mesh.vertices.push_back({path[i] + out * reach, capSide == 0 ? out : heading * capSide,
                                         capSide == 0 ? Vec2(fullTurn * radii[0] * s / sides, -along) : turn * reach});
            }
            if (joined) JoinRings(mesh, sides);
        };
        // The cap is a ring of no width joined to a rim. The wall then starts with a ring of its
        // own, unjoined, so the edge between them stays sharp.
        if (i == 0) addRing(0, -1, false), addRing(radius, -1, true);
        addRing(radius, 0, i > 0);
        if (i == last) addRing(radius, 1, false), addRing(0, 1, true);
    }
    return mesh;
}

// Centres the text on the origin. The height is that of one line, six grid units, and the weight
// is the stroke's width as a share of it.
MeshData Lettering(std::string_view text, float height, float weight) {
    constexpr float advance = 5.8f, lineStep = 9.5f;
    const float unit = height / 6;
    MeshData mesh;
    // One line has its baseline at -3 and so spans -3 to 3. For two lines the baselines are at
    // 1.75 and -7.75.
    float baseline = static_cast<float>(std::ranges::count(text, '\n')) * lineStep * 0.5f - 3;
    for (const auto line : std::views::split(text, '\n')) {
        // One letter spans -2 to 2; with two, the first starts at -4.9 and the second ends at 4.9.
        // The 4 is a letter's width, so the gap after the last letter is not counted.
        float left = (advance - 4 - advance * static_cast<float>(line.size())) * 0.5f;
        for (const char sign : line) {
            // Small letters are drawn as capitals. The cast matters because toupper is undefined
            // for negative values, which a plain char may hold.
            const auto glyph = glyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(sign))));
            if (glyph == glyphs.end()) {
                throw std::invalid_argument("lettering has A to Z, digits, spaces and .,!?-+:'/<>=&$# only");
            }
            for (const auto stroke : std::views::split(glyph->second, ' ')) {
                std::vector<Vec2> points;
                for (std::size_t i = 0; i + 1 < stroke.size(); i += 2) {
                    // The first digit of a pair is the column and the second the row, so "04" is
                    // four units up on the left edge.
                    points.push_back(Vec2(left + (stroke[i] - '0'), baseline + (stroke[i + 1] - '0')) * unit);
                }
                AddStroke(mesh, std::move(points), height * weight * 0.5f);
            }
            left += advance;
        }
        baseline -= lineStep;
    }
    return mesh;
}

}  // namespace Engine::Shapes
