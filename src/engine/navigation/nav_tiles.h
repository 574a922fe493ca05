#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_solid.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace Engine {

/// The mesh behind NavMesh, in square tiles. Each tile keeps its grid, so a cut or link that changes costs only the
/// polygons of the tiles it touches, and nothing until a path is asked for.
class NavTiles {
public:
    struct Link {
        Vec3 start;
        Vec3 end;
        Ref<NavLink> component;

        bool operator==(const Link&) const = default;
    };

    /// Polygon flags; they are the area numbers too.
    enum Way : unsigned char { Walk = 1, Crawl = 2, Climb = 4 };

    NavTiles(std::vector<NavSolid> solids, Vec3 min, Vec3 max);
    ~NavTiles();

    void Update(std::vector<NavSolid> cuts, std::vector<Link> links);

    NavPath FindPath(Vec3 from, Vec3 to, NavPathOptions options) const;
    std::optional<Vec3> NearestPoint(Vec3 point, float within) const;
    std::vector<NavMesh::Triangle> Triangles() const;
    std::vector<NavMesh::Spot> SpotsNear(Vec3 from, Vec3 around, float radius, float rise, float spacing) const;

private:
    struct Tile;

    template <class Visit>
    void ForTilesIn(Vec3 min, Vec3 max, const Visit& visit);
    void BuildGrid(Tile& tile) const;
    void BuildPolygons(Tile& tile) const;
    void WarnOfLooseLinks() const;

    std::vector<NavSolid> solids_;
    std::vector<NavSolid> cuts_;
    std::vector<Link> links_;
    Vec3 min_;
    Vec3 max_;
    IVec2 tileCount_;
    std::vector<Tile> tiles_;
    std::unique_ptr<dtNavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery> query_;
};

}  // namespace Engine
