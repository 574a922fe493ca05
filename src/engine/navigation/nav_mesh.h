#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace Engine {

class NavSolid;
class NavTiles;
class TypeRegistry;

/// A way between two places of the mesh that cannot be walked, such as a ladder: from its object to `end`, and back.
/// It is climbed upright at its lower end. It counts while it is enabled and active.
class NavLink : public Component {
public:
    void Describe(Fields& fields) override;

    Vec3 startPoint() const { return transform().ToWorld(start); }
    Vec3 endPoint() const { return transform().ToWorld(end); }

    Vec3 start{0};
    Vec3 end{0};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Takes a box out of the mesh while it is enabled and active, with room for an agent around it. While its object
/// moves it counts where that last stood still, so that an opening door does not bar its own doorway.
class NavMeshCut : public Component {
public:
    NavMeshCut();
    ~NavMeshCut() override;
    void Describe(Fields& fields) override;

    Vec3 center{0};
    Vec3 size{1};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    friend class NavMesh;

    void Settle();

    std::unique_ptr<NavSolid> settled_;
    std::int64_t createdFrame_ = 0;
    std::uint32_t version_ = 0;
    int stillFrames_ = 0;
};

struct NavPath {
    struct Corner {
        Vec3 position{0};
        /// The way from here to the next corner is this link, or has too little headroom to stand.
        Ref<NavLink> link;
        bool crawl = false;
    };

    /// From the start to the destination or, failing that, to the nearest point that can be reached. Empty when the
    /// start is nowhere near the mesh.
    std::vector<Corner> corners;
    bool complete = false;

    bool found() const { return !corners.empty(); }
    Vec3 end() const { return corners.back().position; }
    float Length() const;
    /// Whether a body can walk it: nowhere on the ground of those layers does it go up by more than a step at once.
    /// The mesh joins a ledge a little higher than that with a slope, such as a carton on a pallet.
    bool Climbable(LayerMask ground) const;
};

struct NavPathOptions {
    bool links = true;
    bool crawling = true;
};

/// Where a character can walk or crawl in this scene, built from its fixed colliders as the scene loads. A map has one.
class NavMesh : public Component {
public:
    NavMesh();
    ~NavMesh() override;
    void Describe(Fields& fields) override;

    /// The loaded scene's, or null.
    static NavMesh* Current();

    /// Takes the colliders anew, as they are now.
    void Scan();

    NavPath FindPath(Vec3 from, Vec3 to, NavPathOptions options = {});
    /// The nearest point of the mesh within that distance, reachable or not.
    std::optional<Vec3> NearestPoint(Vec3 point, float within = 2);

    struct Triangle {
        std::array<Vec3, 3> corners;
        bool crawl;
    };
    std::vector<Triangle> Triangles();

    struct Spot {
        Vec3 point{0};
        /// Only crawling fits here.
        bool crawl = false;
    };
    /// Places of the mesh that can be walked, crawled or climbed to from `from`, and that lie within `radius` across
    /// and `rise` up or down of `around`: about `spacing` apart, with the corners and edges of the mesh, where a body
    /// stands against what bounds it. Empty when `from` is nowhere near the mesh.
    std::vector<Spot> SpotsNear(Vec3 from, Vec3 around, float radius, float rise, float spacing);

    /// The box that is covered, about the object's position.
    Vec3 center{0};
    Vec3 size{100, 40, 100};

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    NavTiles& UpToDateTiles();

    std::unique_ptr<NavTiles> tiles_;
};

void RegisterNavigationTypes(TypeRegistry& types);

}  // namespace Engine
