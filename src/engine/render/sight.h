#pragma once

#include <array>
#include <vector>

#include "engine/render/mesh.h"

namespace Engine {

/// What a camera can see: a coarse depth picture of the large surfaces before it, to test boxes against. A software
/// rasteriser pays for every triangle that it is given, and most of a map's are behind a wall.
class Sight {
public:
    using Triangle = std::array<Vec3, 3>;

    void Reset(const Mat4& viewProjection, float nearClip, float farClip);
    /// Hides what is behind the triangle.
    void Block(const Triangle& triangle);
    /// Errs towards yes, except through a slit that is narrower than a cell.
    bool Reaches(const Extent& extent) const;

private:
    static constexpr int columns = 256, rows = 144;

    void Fill(Vec3 a, Vec3 b, Vec3 c);

    Mat4 toCells_{1};  ///< To (column, row, 0, 1) times the depth.
    float nearClip_ = 0, farClip_ = 0;
    std::vector<float> nearness_;  ///< One over the depth, which varies evenly across the screen.
};

}  // namespace Engine
