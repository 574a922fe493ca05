/*
 * Rasterises triangles into a grid of nearness, one over the depth, and tests boxes against it.
 * Block cuts a triangle at the near plane and hands the pieces to Fill, which raises the cells
 * they cover; Reaches then looks for a cell under the box that is less near than the box. Reset
 * must come first, since nearness_ has no cells before it, and it forgets the triangles blocked so
 * far.
 */
#include "engine/render/sight.h"

#include <algorithm>

namespace Engine {

void Sight::Reset(const Mat4& viewProjection, float nearClip, float farClip) {
    const Vec3 half{columns / 2, rows / 2, 0};
    toCells_ = Placement(half, Vec3(0), half) * viewProjection;
    nearClip_ = nearClip;
    farClip_ = farClip;
    nearness_.assign(columns * rows, 0);
}

void Sight::Block(const Triangle& triangle) {
    // Cutting a triangle at one plane leaves at most four corners, drawn below as a fan. With none
    // or all of it beyond the plane there are zero or three.
    Vec3 corners[4];
    int count = 0;
    const auto add = [&](Vec4 point) { corners[count++] = Vec3(point.x, point.y, 1) / point.w; };
    Vec4 from = toCells_ * Vec4(triangle[2], 1);
    for (const Vec3 corner : triangle) {
        const Vec4 to = toCells_ * Vec4(corner, 1);
        if ((from.w < nearClip_) != (to.w < nearClip_)) add(glm::mix(from, to, (nearClip_ - from.w) / (to.w - from.w)));
        if (to.w >= nearClip_) add(to);
        from = to;
    }
    for (int i = 2; i < count; ++i) Fill(corners[0], corners[i - 1], corners[i]);
}

void Sight::Fill(Vec3 a, Vec3 b, Vec3 c) {
    // Its z is twice the signed area in cells, so the test below also drops triangles under half a
    // cell and keeps zero out of the division. It is taken before the sorting, as a swap would
    // flip its sign.
    const Vec3 normal = glm::cross(b - a, c - a);
    // The back of a surface is not drawn, so it hides nothing.
    if (normal.z > -1) return;
    const Vec2 slope = -Vec2(normal) / normal.z;
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
    if (a.y > b.y) std::swap(a, b);

    // Rounds to the first cell whose middle lies past the place: 3.2 to 5.6 covers cells 3, 4 and
    // 5.
    const auto cell = [](float place, int count) {
        return static_cast<int>(std::clamp(place + 0.5f, 0.0f, 1.0f * count));
    };
    for (int row = cell(a.y, rows), end = cell(c.y, rows); row < end; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        const auto crossing = [y](Vec3 from, Vec3 to) {
            return glm::mix(from.x, to.x, Clamp01((y - from.y) / std::max(to.y - from.y, 1e-6f)));
        };
        const float one = crossing(a, c), other = y < b.y ? crossing(a, b) : crossing(b, c);
        // The nearness at the middle of column 0, from which the loop steps along the triangle's
        // plane.
        const float start = a.z + slope.y * (y - a.y) + slope.x * (0.5f - a.x);
        float* cells = &nearness_[row * columns];
        for (int x = cell(std::min(one, other), columns), last = cell(std::max(one, other), columns); x < last; ++x) {
            cells[x] = std::max(cells[x], start + slope.x * static_cast<float>(x));
        }
    }
}

bool Sight::Reaches(const Extent& extent) const {
    const Vec4 centre = toCells_ * Vec4(extent.center(), 1);
    const Vec3 half = extent.size() * 0.5f;
    const auto reachOf = [&](Vec3 alongAxes) { return glm::dot(glm::abs(alongAxes), half); };
    const Vec3 deeper{toCells_[0].w, toCells_[1].w, toCells_[2].w};
    const float nearest = centre.w - reachOf(deeper);
    if (centre.w + reachOf(deeper) < nearClip_ || nearest > farClip_) return false;

    IVec2 low, high;
    for (int axis = 0; axis < 2; ++axis) {
        const Vec3 sideways{toCells_[0][axis], toCells_[1][axis], toCells_[2][axis]};
        const float count = axis == 0 ? columns : rows;
        // Compared before dividing by the depth, so it also holds for a box that crosses the near
        // plane.
        if (centre[axis] + reachOf(sideways) < 0) return false;
        if (centre[axis] - centre.w * count > reachOf(sideways - deeper * count)) return false;
        if (nearest < nearClip_) continue;
        // A cell more on each side, as a cell counts as covered when its middle is.
        const float middle = centre[axis] / centre.w, reach = reachOf(sideways - deeper * middle) / nearest + 1;
        low[axis] = static_cast<int>(std::clamp(middle - reach, 0.0f, count - 1));
        high[axis] = static_cast<int>(std::clamp(middle + reach, 0.0f, count - 1));
    }
    if (nearest < nearClip_) return true;

    // A surface must be about 1% nearer than the box to hide it: for a box at depth 10, at 9.9 or
    // less. Cells that nothing covered hold 0 and stay open.
    const float nearness = 1.01f / nearest;
    for (int row = low.y; row <= high.y; ++row) {
        int open = 0;
        for (int x = low.x; x <= high.x; ++x) open |= nearness_[row * columns + x] < nearness;
        if (open) return true;
    }
    return false;
}

}  // namespace Engine
