/*
 * Builds a tree of boxes over the triangles that cast shadows and finds where a ray meets them.
 * The constructor gathers one item per triangle, and Build shares these out among up to four
 * children at a time, with Split choosing where to cut, until four or fewer fit a leaf. Cast then
 * walks the tree with a stack of its own, testing four boxes or four triangles at once. Corners
 * are copied into the leaves, so a cast doesn't read the geometry again, but a hit's index refers
 * to it.
 */
#include "engine/render/ray_tree.h"

#include <algorithm>
#include <bit>

namespace Engine {
namespace {

/// From this level on items are split evenly, which bounds the stack of a cast.
constexpr int unevenLevels = 20;
// Visiting a node takes one entry off and puts back at most four, a net gain of three a level: 3 *
// 40 levels = 120 entries.
constexpr int stackSize = 3 * (unevenLevels + 20);

// Half the surface of the box, which is enough since areas are only compared or divided by each
// other. An empty box counts as zero, so empty bins add no cost.
float Area(const Extent& extent) {
    const Vec3 size = extent.size();
    return extent.empty() ? 0 : size.x * size.y + size.y * size.z + size.z * size.x;
}

}  // namespace

RayTree::RayTree(const Geometry& geometry) {
    std::vector<Item> items;
    for (const Geometry::Piece& piece : geometry.pieces) {
        if (!piece.castsShadow || piece.backSide) continue;
        for (std::uint32_t first = piece.firstIndex; first < piece.firstIndex + piece.indexCount; first += 3) {
            Item& item = items.emplace_back(Extent(), first, piece.material && piece.material->twoSided);
            for (int corner = 0; corner < 3; ++corner)
                item.extent.Add(geometry.vertices[geometry.indices[first + corner]].position);
        }
    }
    root_ = Build(items, geometry, 0);
}

/// Reorders the items into two groups whose boxes a ray is least likely to meet, and gives the size of the first.
std::size_t RayTree::Split(std::span<Item> items) {
    // Items are sorted into 12 bins along each way, and only the 11 borders between bins are tried
    // as cuts.
    constexpr int bins = 12;
    Extent centres, whole;
    for (const Item& item : items) centres.Add(item.extent.center()), whole.Add(item.extent);
    // The fourth way is by size: the ground's few huge triangles would otherwise swell every box that they are in.
    const auto binOf = [&](const Item& item, int way) {
        // The tiny addend avoids a division by zero when all centres share a coordinate; every
        // item then lands in bin 0 and that way offers no cut. By size, a box with a quarter of
        // the whole area has share 0.5 and goes to bin 6.
        const float share = way == 3 ? std::sqrt(Area(item.extent) / (Area(whole) + 1e-9f))
                                     : (item.extent.center()[way] - centres.min[way]) / (centres.size()[way] + 1e-9f);
        // A share of 1 would give bin 12, one past the end.
        return std::min(static_cast<int>(share * bins), bins - 1);
    };
    float bestCost = std::numeric_limits<float>::max();
    int bestWay = -1, bestBin = 0;
    for (int way = 0; way < 4; ++way) {
        Extent extents[bins];
        std::size_t counts[bins] = {};
        for (const Item& item : items) {
            const int bin = binOf(item, way);
            extents[bin].Add(item.extent), ++counts[bin];
        }
        float areaFrom[bins];
        Extent upper, lower;
        // Swept from the top, so that areaFrom[bin] is the area of the box around that bin and all
        // above it.
        for (int bin = bins - 1; bin > 0; --bin) upper.Add(extents[bin]), areaFrom[bin] = Area(upper);
        for (std::size_t bin = 1, below = 0; bin < bins; ++bin) {
            lower.Add(extents[bin - 1]), below += counts[bin - 1];
            // Area stands for the chance of being met, and the count is rounded up to whole leaves
            // of four: five items cost as much as eight.
            const float cost = Area(lower) * ((below + 3) / 4) + areaFrom[bin] * ((items.size() - below + 3) / 4);
            if (below > 0 && below < items.size() && cost < bestCost) bestCost = cost, bestWay = way, bestBin = bin;
        }
    }
    // No way could part the items, for instance because they all coincide, so they are halved as
    // they stand.
    if (bestWay < 0) return items.size() / 2;
    // The partition returns the second group, hence the subtraction. It must use the same bins as
    // the search, or the groups would not be those that were costed.
    return items.size() -
           std::ranges::partition(items, [&](const Item& item) { return binOf(item, bestWay) < bestBin; }).size();
}

// Returns what a node stores as a child: an index into nodes_, or the complement of one into
// leaves_, so leaf 0 is -1 and the sign tells them apart.
std::int32_t RayTree::Build(std::span<Item> items, const Geometry& geometry, int depth) {
    if (items.size() <= 4) {
        // Lanes left unfilled stay zero. Their edges make the weights in Cast not a number, which
        // fails each comparison, so they are never hit.
        Leaf& leaf = leaves_.emplace_back();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto corner = [&](int n) {
                return geometry.vertices[geometry.indices[items[i].firstIndex + n]].position;
            };
            for (int axis = 0; axis < 3; ++axis) {
                leaf.corner[axis][i] = corner(0)[axis];
                leaf.edge1[axis][i] = (corner(1) - corner(0))[axis];
                leaf.edge2[axis][i] = (corner(2) - corner(0))[axis];
            }
            leaf.firstIndex[i] = items[i].firstIndex;
            leaf.twoSided[i] = items[i].twoSided;
        }
        return ~static_cast<std::int32_t>(leaves_.size() - 1);
    }

    std::span<Item> groups[4] = {items};
    // Halving the largest group up to three times gives four. It stops early once every group fits
    // a leaf: five items may end as two groups and two empty ones.
    for (int count = 1; count < 4; ++count) {
        auto& largest = *std::ranges::max_element(groups, {}, &std::span<Item>::size);
        if (largest.size() <= 4) break;
        const std::size_t first = depth < unevenLevels ? Split(largest) : largest.size() / 2;
        groups[count] = largest.subspan(first);
        largest = largest.first(first);
    }
    Node node{};
    for (int i = 0; i < 4; ++i) {
        Extent extent;
        for (const Item& item : groups[i]) extent.Add(item.extent);
        for (int axis = 0; axis < 3; ++axis) {
            // Widened a little, so that the box of a triangle lying flat along an axis has some
            // thickness and rounding does not let a ray miss it.
            node.bounds[0][axis][i] = extent.min[axis] - 1e-4f;
            node.bounds[1][axis][i] = extent.max[axis] + 1e-4f;
        }
        // An empty group keeps child 0, which is a valid index, so it is its empty box that has to
        // keep rays out.
        if (!groups[i].empty()) node.children[i] = Build(groups[i], geometry, depth + 1);
    }
    // Added only after the children, whose own additions may move the vector's storage. The root
    // is therefore the last node, which is why its index is kept.
    nodes_.push_back(node);
    return static_cast<std::int32_t>(nodes_.size() - 1);
}

// Distances are in lengths of the direction, so they are true distances only for a unit vector.
// With anyWillDo the first hit found is returned, which need not be the nearest.
template <bool anyWillDo>
std::optional<RayTree::Hit> RayTree::Cast(Vec3 from, Vec3 direction, float reach) const {
    Four inverse[3];
    int nearSide[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Picks the bound that the ray meets first on this axis: the upper one when it travels
        // towards negative values.
        nearSide[axis] = direction[axis] < 0;
        inverse[axis] = (nearSide[axis] ? -1.0f : 1.0f) / std::max(std::abs(direction[axis]), 1e-9f);
    }
    std::optional<Hit> hit;
    struct Pending {
        std::int32_t child;
        float entry;
    } stack[stackSize];
    stack[0] = {root_, 0};
    for (int top = 1; top > 0;) {
        const Pending pending = stack[--top];
        // The reach may have shrunk since this entry was pushed, so a box that begins beyond the
        // best hit is dropped unopened.
        if (pending.entry > reach) continue;
        if (pending.child >= 0) {
            const Node& node = nodes_[pending.child];
            Four entry = 0, exit = reach;
            for (int axis = 0; axis < 3; ++axis) {
                const Four in = (node.bounds[nearSide[axis]][axis] - from[axis]) * inverse[axis];
                const Four out = (node.bounds[1 - nearSide[axis]][axis] - from[axis]) * inverse[axis];
                entry = in > entry ? in : entry;
                exit = out < exit ? out : exit;
            }
            // Each lane that is met keeps its own bit, and the bits are joined into one number:
            // lanes 0 and 2 give 1 | 4 = 5, from which the loop takes the lowest bit each time.
            const auto met = (entry <= exit) & decltype(entry <= exit){1, 2, 4, 8};
            const int bottom = top;
            for (unsigned lanes = __builtin_reduce_or(met); lanes != 0; lanes &= lanes - 1) {
                const int i = std::countr_zero(lanes);
                int slot = top++;
                // The nearest goes on top, so that what it hits rules the others out.
                for (; !anyWillDo && slot > bottom && stack[slot - 1].entry < entry[i]; --slot)
                    stack[slot] = stack[slot - 1];
                stack[slot] = {node.children[i], entry[i]};
            }
            continue;
        }
        const Leaf& leaf = leaves_[~pending.child];
        const Four *a = leaf.edge1, *b = leaf.edge2;
        const Vec3 d = direction;
        const Four p[] = {d.y * b[2] - d.z * b[1], d.z * b[0] - d.x * b[2], d.x * b[1] - d.y * b[0]};
        const Four s[] = {from.x - leaf.corner[0], from.y - leaf.corner[1], from.z - leaf.corner[2]};
        const Four q[] = {s[1] * a[2] - s[2] * a[1], s[2] * a[0] - s[0] * a[2], s[0] * a[1] - s[1] * a[0]};
        // The determinant of the usual ray and triangle equations. Its sign tells which side the
        // ray comes from, and it is zero when the ray runs along the triangle.
        const Four facing = a[0] * p[0] + a[1] * p[1] + a[2] * p[2];
        const Four scale = 1.0f / facing;
        const Four u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * scale;
        const Four v = (d.x * q[0] + d.y * q[1] + d.z * q[2]) * scale;
        const Four t = (b[0] * q[0] + b[1] * q[1] + b[2] * q[2]) * scale;
        // The slight tolerance keeps a ray from slipping between two triangles that share an edge.
        const auto inside = (u >= -1e-6f) & (v >= -1e-6f) & (u + v <= 1.000001f) & (t > 0.0f) & (t < reach);
        if (!__builtin_reduce_or(inside)) continue;
        for (int i = 0; i < 4; ++i) {
            // An earlier lane of this leaf may have shortened the reach since the four were tested
            // together.
            if (!inside[i] || t[i] > reach) continue;
            reach = t[i];
            hit = Hit{reach, leaf.firstIndex[i], {u[i], v[i]}, facing[i] < 0 && !leaf.twoSided[i]};
            if (anyWillDo) return hit;
        }
    }
    return hit;
}

// The header's callers see only the declaration of the template, so both forms must be
// instantiated here.
template std::optional<RayTree::Hit> RayTree::Cast<false>(Vec3, Vec3, float) const;
template std::optional<RayTree::Hit> RayTree::Cast<true>(Vec3, Vec3, float) const;

}  // namespace Engine
