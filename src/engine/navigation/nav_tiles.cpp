/*
 * Builds a walkable mesh out of solids, tile by tile, with Recast for grids and polygons and
 * Detour for the finished mesh. The constructor only sorts the solids, hands them out to tiles and
 * sizes the mesh; the first Update builds it. Update compares the new cuts and links with the old,
 * marks the tiles they touch as stale and rebuilds those: BuildGrid on a tile's first rebuild,
 * BuildPolygons on each. Tiles are built in parallel, but the mesh itself changes only afterwards,
 * on the calling thread.
 */
#include "engine/navigation/nav_tiles.h"

#include <atomic>
#include <thread>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/physics/character_controller.h"

namespace Engine {
namespace {

// Two cells are kept free beside walls. So whatever gap the mesh goes through is wider than a character of radius
// 0.3 m, and a doorway of 0.9 m is always open, however it lies on the grid.
constexpr float cellSize = 0.125f;
constexpr int radiusCells = 2;
constexpr float cellHeight = 0.05f;
// Headroom in cells of 0.05 m: from 12 cells (0.6 m) one can crawl, from 32 cells (1.6 m) one can
// stand.
constexpr int crawlingCells = 12;
constexpr int standingCells = 32;
constexpr int climbCells = int(Walking::stepHeight / cellHeight + 0.5f);
constexpr int tileCells = 48;
// Walls just outside a tile still take ground away inside it, so its grid looks 5 cells further on
// each side: 48 + 2 * 5 = 58 cells, or 7.25 m for a tile of 6 m. The border must stay wider than
// radiusCells, or erosion from the grid's own edge would eat into the tile.
constexpr int borderCells = radiusCells + 3;
constexpr int gridCells = tileCells + 2 * borderCells;
constexpr float tileSize = tileCells * cellSize;
constexpr float borderSize = borderCells * cellSize;

/// A little less than beside a wall, so that an open door's leaf does not narrow its doorway.
constexpr float cutClearance = 0.22f;
// Serves both as the radius in which Detour joins a link's ends to the mesh and as the distance in
// which WarnOfLooseLinks looks for ground.
constexpr float linkReach = 0.8f;
constexpr int smallestIslandCells = 12;
constexpr int mergedRegionCells = 400;
constexpr float outlineErrorCells = 0.9f;
constexpr int maxPolygonsPerTile = 2048;
constexpr int maxSearchNodes = 16384;

/// The cells of a tile's grid whose middles may lie within `reach` of a solid.
template <class Visit>
void ForColumns(const NavSolid& solid, const float* gridMin, float reach, const Visit& visit) {
    // Clamping brings a solid that lies off the grid down to cells on its edge, where ColumnAt
    // decides whether it fills anything. BuildPolygons needs this, as it passes cuts from
    // anywhere.
    const auto cell = [&](float at, int axis) {
        return std::clamp(int(std::floor((at - gridMin[axis]) / cellSize)), 0, gridCells - 1);
    };
    for (int z = cell(solid.min().z - reach, 2), lastZ = cell(solid.max().z + reach, 2); z <= lastZ; ++z) {
        for (int x = cell(solid.min().x - reach, 0), lastX = cell(solid.max().x + reach, 0); x <= lastX; ++x) {
            const auto column = solid.ColumnAt(gridMin[0] + (float(x) + 0.5f) * cellSize,
                                               gridMin[2] + (float(z) + 0.5f) * cellSize, reach);
            if (column) visit(x, z, *column);
        }
    }
}

/// Marks where one cannot stand, and a body's width around that.
void MarkCrawling(rcCompactHeightfield& grid) {
    // Spans start one step beyond a body's width, at 2 + 1 = 3, which ends the spread below: from
    // a span at distance 2 a neighbour would get 3, and that is no improvement.
    std::vector<int> distance(grid.spanCount, radiusCells + 1);
    struct Place {
        int x, z, span;
    };
    std::vector<Place> low;
    for (int z = 0; z < grid.height; ++z) {
        for (int x = 0; x < grid.width; ++x) {
            const rcCompactCell& cell = grid.cells[x + z * grid.width];
            for (int i = cell.index; i < int(cell.index + cell.count); ++i) {
                if (grid.spans[i].h >= standingCells) continue;
                distance[i] = 0;
                low.push_back({x, z, i});
            }
        }
    }
    // The queue grows while it is read, and push_back may move its contents, so the loop goes by
    // index and copies each place. All low spans are queued first, so the others get their
    // distance to the nearest one.
    for (std::size_t next = 0; next < low.size(); ++next) {
        const Place place = low[next];
        // Ground that erosion has closed stays closed, though the spread runs on through it.
        if (grid.areas[place.span] != RC_NULL_AREA) grid.areas[place.span] = NavTiles::Crawl;
        for (int direction = 0; direction < 4; ++direction) {
            const int connection = rcGetCon(grid.spans[place.span], direction);
            if (connection == RC_NOT_CONNECTED) continue;
            const int x = place.x + rcGetDirOffsetX(direction);
            const int z = place.z + rcGetDirOffsetY(direction);
            const int span = int(grid.cells[x + z * grid.width].index) + connection;
            if (distance[span] <= distance[place.span] + 1) continue;
            distance[span] = distance[place.span] + 1;
            low.push_back({x, z, span});
        }
    }
}

// Closes the spans where the cut enters the space of a standing body. Above a floor at 0 m with
// plenty of headroom, a cut that begins at 1.7 m closes nothing and one that begins at 1.5 m does.
// A cut whose top is less than two cells below the floor closes it too.
void CutOut(rcCompactHeightfield& grid, const NavSolid& cut, const float* gridMin) {
    ForColumns(cut, gridMin, cutClearance, [&](int x, int z, const NavSolid::Column& column) {
        const rcCompactCell& cell = grid.cells[x + z * grid.width];
        for (unsigned i = cell.index; i < cell.index + cell.count; ++i) {
            const float floor = gridMin[1] + float(grid.spans[i].y) * cellHeight;
            const float headroom = float(std::min<int>(grid.spans[i].h, standingCells)) * cellHeight;
            if (column.bottom < floor + headroom && column.top > floor - 2 * cellHeight) grid.areas[i] = RC_NULL_AREA;
        }
    });
}

/// Work on a few tiles is not worth a thread.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    // For 40 tiles, 40 / 8 = 5 threads share the work, the caller among them, if the hardware has
    // as many. Below 16 tiles, or where hardware_concurrency gives 0, the caller works alone.
    constexpr std::size_t tilesPerThread = 8;
    std::atomic<std::size_t> next = 0;
    const auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    // Declared after next and drain, so that its destructor joins the helpers while both still
    // exist. All work is done when the function returns.
    std::vector<std::jthread> helpers;
    while (helpers.size() + 1 < std::min<std::size_t>(count / tilesPerThread, std::thread::hardware_concurrency())) {
        helpers.emplace_back(drain);
    }
    drain();
}

}  // namespace

// The solids point into solids_, which must not be reordered or resized after the constructor. The
// grid is kept between updates, and uncutAreas holds its areas as they were before any cut.
struct NavTiles::Tile {
    IVec2 index{0};
    Vec3 gridMin{0};  ///< With the border.
    std::vector<const NavSolid*> solids;
    std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> grid{nullptr, rcFreeCompactHeightfield};
    std::vector<unsigned char> uncutAreas;
    bool stale = true;
    unsigned char* data = nullptr;  ///< On its way to the mesh, which then owns it.
    int dataSize = 0;
};

NavTiles::NavTiles(std::vector<NavSolid> solids, Vec3 min, Vec3 max)
    : solids_(std::move(solids)), mesh_(std::make_unique<dtNavMesh>()), query_(std::make_unique<dtNavMeshQuery>()) {
    // On whole metres, so that walls at round positions fall on the edges of cells.
    min_ = glm::floor(min);
    max_ = max;
    // There is at least one tile each way. A length of 13 m gives 13 / 6 = 2.17, so 3 tiles.
    tileCount_ = glm::max(IVec2(glm::ceil(Vec2(max_.x - min_.x, max_.z - min_.z) / tileSize)), 1);
    for (int z = 0; z < tileCount_.y; ++z) {
        for (int x = 0; x < tileCount_.x; ++x) {
            tiles_.push_back(
                {{x, z}, min_ + Vec3(float(x) * tileSize - borderSize, 0, float(z) * tileSize - borderSize)});
        }
    }
    // Lowest first: a span added later lends its walkability to a taller one that it runs into.
    std::ranges::stable_sort(solids_, {}, [](const NavSolid& solid) { return solid.max().y; });
    // Pointers may be taken only after the sort, which moves the solids about. Each tile's list
    // keeps the sorted order that BuildGrid depends on.
    for (const NavSolid& solid : solids_) {
        ForTilesIn(solid.min(), solid.max(), [&](Tile& tile) { tile.solids.push_back(&solid); });
    }

    // A Detour reference packs the tile's and the polygon's number together, so more polygons per
    // tile leave room for fewer tiles, and init fails when too few bits remain.
    const dtNavMeshParams parameters{
        {min_.x, min_.y, min_.z}, tileSize, tileSize, int(tiles_.size()), maxPolygonsPerTile};
    if (dtStatusFailed(mesh_->init(&parameters)) || dtStatusFailed(query_->init(mesh_.get(), maxSearchNodes))) {
        throw std::runtime_error("the navigation mesh is too large");
    }
}

// Defined here because the header only declares Tile and the Detour classes, which must be
// complete to be destroyed.
NavTiles::~NavTiles() = default;

template <class Visit>
void NavTiles::ForTilesIn(Vec3 min, Vec3 max, const Visit& visit) {
    // The box is widened by border and clearance, 0.625 + 0.22 = 0.845 m, so that a tile also gets
    // what touches only its border. With min_.x at 0, a solid from x = 6.5 to 7 goes to tiles
    // floor(5.655 / 6) = 0 and floor(7.845 / 6) = 1. For a box far outside the mesh, first lies
    // beyond last and nothing is visited.
    const auto indexOf = [&](Vec3 at) { return IVec2(glm::floor(Vec2(at.x - min_.x, at.z - min_.z) / tileSize)); };
    const IVec2 first = glm::max(indexOf(min - borderSize - cutClearance), 0);
    const IVec2 last = glm::min(indexOf(max + borderSize + cutClearance), tileCount_ - 1);
    for (int z = first.y; z <= last.y; ++z) {
        for (int x = first.x; x <= last.x; ++x) visit(tiles_[x + z * tileCount_.x]);
    }
}

void NavTiles::Update(std::vector<NavSolid> cuts, std::vector<Link> links) {
    const auto spoil = [](Tile& tile) { tile.stale = true; };
    // Compared both ways, so that a cut which has moved spoils the tiles at its old place and at
    // its new one. A cut found in both lists costs no rebuild.
    for (const auto& [some, others] : {std::pair(&cuts, &cuts_), std::pair(&cuts_, &cuts)}) {
        for (const NavSolid& cut : *some) {
            if (std::ranges::count(*others, cut) == 0) ForTilesIn(cut.min(), cut.max(), spoil);
        }
    }
    // Tiles know links by their place in the list.
    const bool linksChanged = links != links_;
    if (linksChanged) {
        // Removing the first of three links turns the numbers 1 and 2 into 0 and 1, so one change
        // spoils the tiles of all links, old and new. The start is enough, as Detour stores a link
        // in the tile where it starts.
        for (const auto* list : {&links, &links_}) {
            for (const Link& link : *list) ForTilesIn(link.start, link.start, spoil);
        }
    }
    // BuildPolygons reads these members, so they must be replaced before the rebuild.
    cuts_ = std::move(cuts);
    links_ = std::move(links);

    std::vector<Tile*> stale;
    for (Tile& tile : tiles_) {
        if (std::exchange(tile.stale, false) && !tile.solids.empty()) stale.push_back(&tile);
    }
    // No lock is needed: each call writes only to its own tile and merely reads the solids, cuts
    // and links.
    InParallel(stale.size(), [&](std::size_t i) {
        if (!stale[i]->grid) BuildGrid(*stale[i]);
        BuildPolygons(*stale[i]);
    });
    // The old tile has to go first, since Detour refuses a second one in the same place. Where
    // data is null, for instance because cuts took all the ground, the place stays empty.
    for (Tile* tile : stale) {
        mesh_->removeTile(mesh_->getTileRefAt(tile->index.x, tile->index.y, 0), nullptr, nullptr);
        unsigned char* data = std::exchange(tile->data, nullptr);
        // With DT_TILE_FREE_DATA the mesh frees the data along with the tile, but only if addTile
        // succeeded; after a failure it must be freed here.
        if (data && dtStatusFailed(mesh_->addTile(data, tile->dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            Log::Error("The navigation mesh has no room for its tile at {}", tile->gridMin);
        }
    }
    // Needs the new tiles in the mesh, because it looks for ground there.
    if (linksChanged) WarnOfLooseLinks();
}

void NavTiles::WarnOfLooseLinks() const {
    for (const Link& link : links_) {
        for (const Vec3 end : {link.start, link.end}) {
            const std::optional<Vec3> ground = NearestPoint(end, linkReach);
            if (ground && std::abs(ground->y - end.y) <= Walking::stepHeight) continue;
            Log::Warning("The link {} ends off the navigation mesh, at {}", link.component->object().Path(), end);
        }
    }
}

void NavTiles::BuildGrid(Tile& tile) const {
    rcContext context(false);
    const Vec3 gridMax(tile.gridMin.x + gridCells * cellSize, max_.y, tile.gridMin.z + gridCells * cellSize);
    rcHeightfield field;
    rcCreateHeightfield(&context, field, gridCells, gridCells, &tile.gridMin.x, &gridMax.x, cellSize, cellHeight);
    for (const NavSolid* solid : tile.solids) {
        // Half a cell of reach makes the column exactly as wide as the cell.
        ForColumns(*solid, &tile.gridMin.x, cellSize / 2, [&](int x, int z, const NavSolid::Column& column) {
            if (column.top <= min_.y || column.bottom >= max_.y) return;
            // A fiftieth of a cell, or 1 mm, absorbs float error: a top at 20.00001 cells becomes
            // 20, not 21, and a bottom at 19.9999 becomes 20, not 19. The clamps below keep even
            // the thinnest slab one cell high.
            constexpr float rounding = 0.02f;
            const int top =
                std::clamp(int(std::ceil((column.top - min_.y) / cellHeight - rounding)), 1, RC_SPAN_MAX_HEIGHT);
            const int bottom = std::clamp(int((column.bottom - min_.y) / cellHeight + rounding), 0, top - 1);
            rcAddSpan(&context, field, x, z, bottom, top, column.walkable ? Walk : RC_NULL_AREA, climbCells);
        });
    }
    // Must come before the compact grid, which takes over only spans that are still walkable.
    rcFilterWalkableLowHeightSpans(&context, crawlingCells - 1, field);

    tile.grid.reset(rcAllocCompactHeightfield());
    rcBuildCompactHeightfield(&context, crawlingCells, climbCells, field, *tile.grid);
    rcErodeWalkableArea(&context, radiusCells, *tile.grid);
    MarkCrawling(*tile.grid);
    // Saved after erosion and crawl marks but before any cut, so that later updates can start from
    // here.
    tile.uncutAreas.assign(tile.grid->areas, tile.grid->areas + tile.grid->spanCount);
}

void NavTiles::BuildPolygons(Tile& tile) const {
    rcCompactHeightfield& grid = *tile.grid;
    if (grid.spanCount == 0) return;
    // The last update's cuts are still in the grid. Without this copy, ground would stay closed
    // after its cut is gone.
    std::ranges::copy(tile.uncutAreas, grid.areas);
    for (const NavSolid& cut : cuts_) CutOut(grid, cut, &tile.gridMin.x);

    rcContext context(false);
    rcContourSet contours;
    rcPolyMesh polygons;
    const std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> detail(rcAllocPolyMeshDetail(),
                                                                                rcFreePolyMeshDetail);
    // Stops at the first step that fails; tile.data then stays null and Update leaves the tile
    // empty.
    const bool built = rcBuildDistanceField(&context, grid) &&
                       rcBuildRegions(&context, grid, borderCells, smallestIslandCells, mergedRegionCells) &&
                       rcBuildContours(&context, grid, outlineErrorCells, 0, contours) &&
                       rcBuildPolyMesh(&context, contours, DT_VERTS_PER_POLYGON, polygons) &&
                       rcBuildPolyMeshDetail(&context, polygons, grid, 8 * cellSize, 3 * cellHeight, *detail);
    if (!built) Log::Error("The navigation mesh could not be built at {}", tile.gridMin);
    if (!built || polygons.npolys == 0) return;
    // Each Way is a single bit, so an area number can serve unchanged as the flag that query
    // filters test.
    std::copy_n(polygons.areas, polygons.npolys, polygons.flags);

    // Detour keeps those links that start in this tile.
    std::vector<float> linkEnds;
    std::vector<unsigned> linkIds;
    for (const Link& link : links_) {
        linkEnds.insert(linkEnds.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
        // The number is the link's index in links_, by which FindPath gets back to its component.
        linkIds.push_back(unsigned(linkIds.size()));
    }
    const std::vector<float> linkReaches(links_.size(), linkReach);
    const std::vector<unsigned short> linkFlags(links_.size(), Climb);
    const std::vector<unsigned char> linkAreas(links_.size(), Climb);
    const std::vector<unsigned char> linkDirections(links_.size(), DT_OFFMESH_CON_BIDIR);

    // The bounds come from the polygons, not from gridMin, because Recast has already taken the
    // border off them.
    dtNavMeshCreateParams parameters{
        .verts = polygons.verts,
        .vertCount = polygons.nverts,
        .polys = polygons.polys,
        .polyFlags = polygons.flags,
        .polyAreas = polygons.areas,
        .polyCount = polygons.npolys,
        .nvp = polygons.nvp,
        .detailMeshes = detail->meshes,
        .detailVerts = detail->verts,
        .detailVertsCount = detail->nverts,
        .detailTris = detail->tris,
        .detailTriCount = detail->ntris,
        .offMeshConVerts = linkEnds.data(),
        .offMeshConRad = linkReaches.data(),
        .offMeshConFlags = linkFlags.data(),
        .offMeshConAreas = linkAreas.data(),
        .offMeshConDir = linkDirections.data(),
        .offMeshConUserID = linkIds.data(),
        .offMeshConCount = int(links_.size()),
        .tileX = tile.index.x,
        .tileY = tile.index.y,
        .bmin = {polygons.bmin[0], polygons.bmin[1], polygons.bmin[2]},
        .bmax = {polygons.bmax[0], polygons.bmax[1], polygons.bmax[2]},
        .walkableHeight = crawlingCells * cellHeight,
        .walkableRadius = radiusCells * cellSize,
        .walkableClimb = Walking::stepHeight + cellHeight,
        .cs = cellSize,
        .ch = cellHeight,
    };
    dtCreateNavMeshData(&parameters, &tile.data, &tile.dataSize);
}

}  // namespace Engine
