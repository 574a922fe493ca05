#pragma once

#include <vector>

#include "engine/core/math.h"

namespace Engine {

/// A smooth function through (time, value) keys that never overshoots them, and is level beyond its ends. Two keys
/// give a straight line; no keys give the time itself. Content writes [[time, value], ...].
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Vec2> keys);

    float Evaluate(float time) const;
    const std::vector<Vec2>& keys() const { return keys_; }

private:
    float SlopeAt(std::size_t key) const;

    std::vector<Vec2> keys_;
};

}  // namespace Engine
