/*
 * Evaluates a curve piece by piece as a cubic between neighbouring keys, with the slopes at the
 * keys derived from the keys themselves. Times must be strictly increasing, since spans are
 * divided by their length.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace Engine {

Curve::Curve(std::vector<Vec2> keys) : keys_(std::move(keys)) {}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return time;
    // Written as a negation so that NaN ends here too. Past both checks there are at least two
    // keys and next is a valid inner index.
    if (!(time > keys_.front().x)) return keys_.front().y;
    if (time >= keys_.back().x) return keys_.back().y;

    const std::size_t next = std::ranges::upper_bound(keys_, time, {}, [](Vec2 key) { return key.x; }) - keys_.begin();
    const Vec2 from = keys_[next - 1];
    const Vec2 span = keys_[next] - from;
    const float t = (time - from.x) / span.x;
    const float bend = (1 - t) * (SlopeAt(next - 1) * span.x - span.y) - t * (SlopeAt(next) * span.x - span.y);
    return from.y + span.y * t + t * (1 - t) * bend;
}

float Curve::SlopeAt(std::size_t key) const {
    const auto slopeAfter = [this](std::size_t i) {
        return (keys_[i + 1].y - keys_[i].y) / (keys_[i + 1].x - keys_[i].x);
    };
    if (key == 0) return slopeAfter(0);
    if (key == keys_.size() - 1) return slopeAfter(key - 1);
    // The harmonic mean keeps each span between its two keys.
    const float before = slopeAfter(key - 1);
    const float after = slopeAfter(key);
    // Slopes 1 and 3 give 1.5; a peak, valley or flat side gives 0.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

}  // namespace Engine
