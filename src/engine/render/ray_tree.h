#pragma once

#include <optional>

#include "engine/render/geometry.h"

namespace Engine {

/// The shadow-casting triangles of some geometry, in nested boxes, four to a level.
class RayTree {
public:
    struct Hit {
        float distance;
        std::uint32_t firstIndex;  ///< Of the triangle, in the geometry's indices.
        Vec2 weights;              ///< Of its second and third corners.
        bool fromBehind;           ///< Never for a two-sided surface.
    };

    explicit RayTree(const Geometry& geometry);

    std::optional<Hit> Nearest(Vec3 from, Vec3 direction, float reach) const {
        return Cast<false>(from, direction, reach);
    }
    bool Blocked(Vec3 from, Vec3 direction, float reach) const {
        return Cast<true>(from, direction, reach).has_value();
    }

private:
    using Four = float __attribute__((ext_vector_type(4)));

    struct Item {
        Extent extent;
        std::uint32_t firstIndex;
        bool twoSided;
    };

    struct Node {
        Four bounds[2][3];
        std::int32_t children[4];  ///< A node, or the complement of a leaf.
    };

    struct Leaf {
        Four corner[3], edge1[3], edge2[3];
        std::uint32_t firstIndex[4];
        bool twoSided[4];
    };

    std::int32_t Build(std::span<Item> items, const Geometry& geometry, int depth);
    static std::size_t Split(std::span<Item> items);

    template <bool anyWillDo>
    std::optional<Hit> Cast(Vec3 from, Vec3 direction, float reach) const;

    std::vector<Node> nodes_;
    std::vector<Leaf> leaves_;
    std::int32_t root_ = 0;
};

}  // namespace Engine
