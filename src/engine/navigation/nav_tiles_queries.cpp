/*
 * Answers questions about the finished mesh: paths, nearest points, spots within reach and
 * triangles. FindPath looks up the ground at both ends, searches a corridor of polygons between
 * them, draws corners through it and drops needless ones. SpotsNear floods the mesh from the start
 * and samples only polygons that the flood has reached. Though the methods are const, searches
 * write to the node pool inside query_, and NearestSearched reads what the latest one left there,
 * so no other search may come between.
 */
#include <unordered_set>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourNode.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/navigation/nav_tiles.h"

namespace Engine {
namespace {

constexpr int maxPathPolygons = 1024;
constexpr int maxCorners = 256;
constexpr float startReach = 2;
/// A destination counts as reached from this near: whoever stands against a wall or on a stool is just off the mesh.
constexpr float arrivalReach = 0.75f;
// Costs multiply length: a metre of crawling weighs as much as 4 m of walking, so a path crawls
// only where the way round is longer than that.
constexpr float crawlCost = 4;
constexpr float climbCost = 2;

// A polygon of 0 means that nothing was found, and the point then says nothing.
struct Place {
    dtPolyRef polygon = 0;
    Vec3 point{0};
};

// Searches a box that reaches `within` along each axis, not a sphere, so the point found may be
// further away than `within`. Callers that need a true distance must check it.
Place Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 point, float within) {
    Place place;
    const Vec3 extents(within);
    query.findNearestPoly(&point.x, &extents.x, &filter, &place.polygon, &place.point.x);
    return place;
}

/// Of the polygons that the last search came to.
Place NearestSearched(const dtNavMeshQuery& query, Vec3 point) {
    Place nearest;
    dtNodePool& nodes = *query.getNodePool();
    // Detour numbers its nodes from 1.
    for (int i = 1; i <= nodes.getNodeCount(); ++i) {
        Place place{nodes.getNodeAtIdx(i)->id};
        // Nobody can stop halfway along a link, so links are no place to end a path.
        if (query.getAttachedNavMesh()->getOffMeshConnectionByRef(place.polygon)) continue;
        query.closestPointOnPoly(place.polygon, &point.x, &place.point.x, nullptr);
        if (!nearest.polygon || glm::distance(place.point, point) < glm::distance(nearest.point, point))
            nearest = place;
    }
    return nearest;
}

// If the end cannot be reached, Detour still gives a corridor towards it, so the caller has to
// compare the last polygon with the one asked for. The corridor is empty if either polygon is 0.
std::vector<dtPolyRef> Corridor(const dtNavMeshQuery& query, const dtQueryFilter& filter, Place from, Place to) {
    std::vector<dtPolyRef> corridor(maxPathPolygons);
    int count = 0;
    query.findPath(from.polygon, to.polygon, &from.point.x, &to.point.x, &filter, corridor.data(), &count,
                   maxPathPolygons);
    corridor.resize(count);
    return corridor;
}

/// Whether one can walk upright in a straight line.
bool IsStraightWalk(const dtNavMeshQuery& query, Place from, Vec3 to) {
    dtQueryFilter filter;
    // Leaving out Crawl keeps a shortcut from leading an upright walker through a low place.
    filter.setIncludeFlags(NavTiles::Walk);
    // A corner lies on the very edge, where the ray could start outside its polygon.
    from = Nearest(query, filter, from.point + Normalized(Flat(to - from.point)) * 0.02f, 0.3f);
    if (!from.polygon) return false;
    std::array<dtPolyRef, 128> crossed;
    int count = 0;
    float reached = 0;
    query.raycast(from.polygon, &from.point.x, &to.x, &filter, &reached, nullptr, crossed.data(), &count,
                  int(crossed.size()));
    // A ray that is stopped still passes if no more than 1 cm is left: over 5 m, a stop at 0.999
    // leaves 5 mm and is accepted, a stop at 0.99 leaves 5 cm and is not.
    if (count == 0 || (reached < 1 && (1 - reached) * glm::distance(from.point, to) > 0.01f)) return false;
    // The ray knows no heights, and may have ended a floor below.
    Vec3 end;
    query.closestPointOnPoly(crossed[count - 1], &to.x, &end.x, nullptr);
    return glm::distance(end, to) < 0.3f;
}

/// The search goes by the middles of edges, so it bends at corners of tiles in open ground.
void Straighten(const dtNavMeshQuery& query, std::vector<NavPath::Corner>& corners) {
    const auto plain = [](const NavPath::Corner& corner) { return !corner.link && !corner.crawl; };
    // Crawl and link describe the stretch that begins at a corner, so the first two of three
    // corners must be plain, while the third only lends its position. After an erasure i stays,
    // and the same corner is tried against the next one further on.
    for (std::size_t i = 0; i + 2 < corners.size();) {
        if (plain(corners[i]) && plain(corners[i + 1]) &&
            IsStraightWalk(query, {0, corners[i].position}, corners[i + 2].position)) {
            corners.erase(corners.begin() + std::ptrdiff_t(i) + 1);
        } else {
            ++i;
        }
    }
}

/// Every polygon of those flags that one can get to from `start`, links included.
std::unordered_set<dtPolyRef> Flood(const dtNavMesh& mesh, unsigned short flags, dtPolyRef start) {
    // The set also keeps the search from going in circles, since a polygon is opened only when it
    // is first inserted.
    std::unordered_set<dtPolyRef> reached{start};
    std::vector<dtPolyRef> open{start};
    while (!open.empty()) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* polygon = nullptr;
        mesh.getTileAndPolyByRefUnsafe(open.back(), &tile, &polygon);
        open.pop_back();
        for (unsigned int i = polygon->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtPolyRef next = tile->links[i].ref;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPolygon = nullptr;
            // References out of the link list are checked here, so those popped from `open` can be
            // looked up unchecked.
            if (!next || dtStatusFailed(mesh.getTileAndPolyByRef(next, &nextTile, &nextPolygon))) continue;
            if ((nextPolygon->flags & flags) != 0 && reached.insert(next).second) open.push_back(next);
        }
    }
    return reached;
}

/// Points of a polygon about `spacing` apart, along its edges, corners included, and on a grid inside it, as far as
/// they lie within `radius` across of `around`.
std::vector<Vec3> SamplePolygon(const dtNavMeshQuery& query, const dtMeshTile& tile, const dtPoly& polygon,
                                dtPolyRef ref, Vec3 around, float radius, float spacing) {
    const auto within = [&](Vec3 point) { return glm::length(Flat(point - around)) <= radius; };
    std::vector<Vec3> points;
    std::array<float, 3 * DT_VERTS_PER_POLYGON> corners{};
    for (int i = 0; i < polygon.vertCount; ++i) dtVcopy(&corners[3 * i], &tile.verts[3 * polygon.verts[i]]);
    // Wraps round, so that the last edge leads back to corner 0.
    const auto corner = [&](int i) { return glm::make_vec3(&corners[3 * (i % polygon.vertCount)]); };

    Vec3 low = corner(0), high = corner(0);
    for (int i = 0; i < polygon.vertCount; ++i) {
        const Vec3 a = corner(i), b = corner(i + 1);
        low = glm::min(low, a), high = glm::max(high, a);
        // Steps are never longer than the spacing: an edge of 2.5 m at spacing 1 gets 3 steps,
        // with points at 0, 0.83 and 1.67 m. Its far end is left to the next edge, which begins
        // there.
        const int steps = std::max(1, int(std::ceil(glm::distance(a, b) / spacing)));
        for (int k = 0; k < steps; ++k) {
            const Vec3 point = glm::mix(a, b, float(k) / float(steps));
            if (within(point)) points.push_back(point);
        }
    }
    low = glm::max(low, around - radius), high = glm::min(high, around + radius);
    // The grid is tied to multiples of the spacing in the world, not to the polygon, so it runs on
    // evenly from one polygon to the next. A low end of 2.3 at spacing 1 starts at 3.
    for (float x = std::ceil(low.x / spacing) * spacing; x < high.x; x += spacing) {
        for (float z = std::ceil(low.z / spacing) * spacing; z < high.z; z += spacing) {
            const Vec3 inside{x, (low.y + high.y) / 2, z};
            if (within(inside) && dtPointInPolygon(&inside.x, corners.data(), polygon.vertCount))
                points.push_back(inside);
        }
    }
    // The polygon's corners are only near the ground; its detail has the heights.
    for (Vec3& point : points) query.closestPointOnPoly(ref, glm::value_ptr(Vec3(point)), &point.x, nullptr);
    return points;
}

}  // namespace

// Links and crawling count for getting there, but spots lie only on ground polygons. An edge
// shared by two polygons is sampled by both, so its points can come twice.
std::vector<NavMesh::Spot> NavTiles::SpotsNear(Vec3 from, Vec3 around, float radius, float rise, float spacing) const {
    dtQueryFilter ground;
    ground.setIncludeFlags(Walk | Crawl);
    const Place start = Nearest(*query_, ground, from, startReach);
    if (!start.polygon) return {};
    // Covers all that can be reached from the start, not just the surroundings, since the way to a
    // nearby spot may lead far round.
    const std::unordered_set<dtPolyRef> reached = Flood(*mesh_, Walk | Crawl | Climb, start.polygon);

    // Polygons beyond 512 are left out.
    std::array<dtPolyRef, 512> near;
    int count = 0;
    const Vec3 extents{radius, rise, radius};
    query_->queryPolygons(&around.x, &extents.x, &ground, near.data(), &count, int(near.size()));

    std::vector<NavMesh::Spot> spots;
    for (const dtPolyRef ref : std::span(near.data(), std::size_t(count))) {
        if (!reached.contains(ref)) continue;
        const dtMeshTile* tile = nullptr;
        const dtPoly* polygon = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &polygon);
        for (const Vec3 point : SamplePolygon(*query_, *tile, *polygon, ref, around, radius, spacing)) {
            // The box query chooses whole polygons, and a sloping one can reach beyond the rise,
            // so each point is tested as well.
            if (std::abs(point.y - around.y) > rise) continue;
            spots.push_back({point, polygon->getArea() == Crawl});
        }
    }
    return spots;
}

NavPath NavTiles::FindPath(Vec3 from, Vec3 to, NavPathOptions options) const {
    dtQueryFilter ground;
    ground.setIncludeFlags(Walk | (options.crawling ? Crawl : 0));
    dtQueryFilter filter;
    // Only the search may use links. Start and end are looked up with `ground`, so both lie where
    // one can stand or crawl.
    filter.setIncludeFlags(ground.getIncludeFlags() | (options.links ? Climb : 0));
    filter.setAreaCost(Crawl, crawlCost);
    filter.setAreaCost(Climb, climbCost);

    const Place start = Nearest(*query_, ground, from, startReach);
    if (!start.polygon) return {};
    Place end = Nearest(*query_, ground, to, startReach);
    // The wider box takes in the whole one searched around `from`, so it holds at least the
    // start's polygon and an end is found.
    if (!end.polygon) end = Nearest(*query_, ground, to, glm::distance(from, to) + startReach);
    std::vector<dtPolyRef> corridor = Corridor(*query_, filter, start, end);
    if (corridor.empty()) return {};
    // The destination is cut off. The polygon nearest to it among those searched becomes the new
    // end, and a second search leads there.
    if (corridor.back() != end.polygon) {
        end = NearestSearched(*query_, to);
        corridor = Corridor(*query_, filter, start, end);
    }

    std::array<float, 3 * maxCorners> points;
    std::array<dtPolyRef, maxCorners> entered;
    int count = 0;
    // With area crossings, a corner is also put where walking turns to crawling or back, so each
    // stretch between corners is of one kind.
    query_->findStraightPath(&start.point.x, &end.point.x, corridor.data(), int(corridor.size()), points.data(),
                             nullptr, entered.data(), &count, maxCorners, DT_STRAIGHTPATH_AREA_CROSSINGS);
    NavPath path;
    for (int i = 0; i < count; ++i) {
        NavPath::Corner& corner = path.corners.emplace_back(glm::make_vec3(&points[3 * i]));
        // No polygon is entered at the last corner, so it keeps its defaults.
        if (i + 1 == count) break;
        unsigned char area = 0;
        mesh_->getPolyArea(entered[i], &area);
        corner.crawl = area == Crawl;
        // The number is valid because Update rebuilds the tiles of all links whenever the list
        // changes.
        if (area == Climb) corner.link = links_[mesh_->getOffMeshConnectionByRef(entered[i])->userId].component;
    }
    Straighten(*query_, path.corners);
    path.complete = path.found() && glm::distance(path.end(), to) <= arrivalReach;
    return path;
}

std::optional<Vec3> NavTiles::NearestPoint(Vec3 point, float within) const {
    const Place place = Nearest(*query_, {}, point, within);
    // The searched box reaches further at its corners than `within`, up to 1.39 m for 0.8 m, hence
    // the test of the distance.
    return place.polygon && glm::distance(place.point, point) <= within ? std::optional(place.point) : std::nullopt;
}

std::vector<NavMesh::Triangle> NavTiles::Triangles() const {
    std::vector<NavMesh::Triangle> triangles;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile& tile = *mesh.getTile(t);
        // Unused tile slots have no header. Links are stored behind the ground polygons, from
        // offMeshBase on, and are left out.
        for (int p = 0; tile.header && p < tile.header->offMeshBase; ++p) {
            const dtPoly& polygon = tile.polys[p];
            const auto corner = [&](int i) { return glm::make_vec3(&tile.verts[3 * polygon.verts[i]]); };
            // A fan around corner 0: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4.
            for (int i = 2; i < polygon.vertCount; ++i) {
                triangles.push_back({{corner(0), corner(i - 1), corner(i)}, polygon.getArea() == Crawl});
            }
        }
    }
    return triangles;
}

}  // namespace Engine
