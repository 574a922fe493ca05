#pragma once

#include <optional>
#include <vector>

#include "engine/physics/collider.h"

namespace Engine {

/// A shape in world space as the planes around it. Filling the mesh's grid from these, column by column, is faster
/// than from triangles and leaves no hollow insides to walk in.
class NavSolid {
public:
    struct Column {
        float bottom;
        float top;
        bool walkable;
    };

    NavSolid(const Shape& shape, const Transform& transform);

    /// What the solid fills of an upright square column that reaches this far from (x, z).
    std::optional<Column> ColumnAt(float x, float z, float reach) const;

    Vec3 min() const { return min_; }
    Vec3 max() const { return max_; }
    bool operator==(const NavSolid&) const = default;

private:
    std::vector<Vec4> planes_;  ///< Outward normal and offset.
    Vec3 min_{0};
    Vec3 max_{0};
};

}  // namespace Engine
