/*
 * Maps a share of time to a share of the way, by a named ease or by a curve from the content. The
 * basic shapes are written as eases in; Out mirrors one, and InOut joins both halves.
 */
#include "engine/animation/easing.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

float Sine(float t) {
    return 1 - std::cos(t * pi / 2);
}

float Quad(float t) {
    return t * t;
}

float Cubic(float t) {
    return t * t * t;
}

// Goes below 0 first: at 0.4 it gives about -0.1.
float Back(float t) {
    constexpr float pullBack = 1.7f;  // About a tenth of the way.
    return t * t * ((pullBack + 1) * t - pullBack);
}

float Out(float (*in)(float), float t) {
    return 1 - in(1 - t);
}

// The halves meet at 0.5, provided that `in` gives 1 at 1.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

/// A fall and three rebounds, each lasting half as long as the one before.
float Bounce(float t) {
    // In units of the fall: 1 for it, then 1, 0.5 and 0.25 for the rebounds, 2.75 in all.
    float clock = t * 2.75f;
    if (clock < 1) return clock * clock;
    clock -= 1;
    float rebound = 1;
    while (clock > rebound && rebound > 0.25f) {
        clock -= rebound;
        rebound /= 2;
    }
    // A parabola that is 1 at both ends of the rebound; the longest dips to 0.75.
    return 1 - clock * (rebound - clock);
}

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::LINEAR: return t;
        case Ease::IN_SINE: return Sine(t);
        case Ease::OUT_SINE: return Out(Sine, t);
        case Ease::IN_OUT_SINE: return InOut(Sine, t);
        case Ease::IN_QUAD: return Quad(t);
        case Ease::OUT_QUAD: return Out(Quad, t);
        case Ease::IN_OUT_QUAD: return InOut(Quad, t);
        case Ease::IN_CUBIC: return Cubic(t);
        case Ease::OUT_CUBIC: return Out(Cubic, t);
        case Ease::IN_OUT_CUBIC: return InOut(Cubic, t);
        case Ease::IN_BACK: return Back(t);
        case Ease::OUT_BACK: return Out(Back, t);
        case Ease::IN_OUT_BACK: return InOut(Back, t);
        case Ease::OUT_ELASTIC: return 1 - Cubic(1 - t) * std::cos(t * 7 * pi);
        case Ease::OUT_BOUNCE: return Bounce(t);
    }
    return t;
}

}  // namespace

float Easing::operator()(float time) const {
    if (const auto* curve = std::get_if<Curve>(&shape_)) {
        // With its last key at 2, a time of 0.5 reads the curve at 1.
        return curve->Evaluate(curve->keys().empty() ? time : time * curve->keys().back().x);
    }
    // Eases are held to exactly 0 and 1 outside their time.
    return time <= 0 ? 0 : time >= 1 ? 1 : Evaluate(std::get<Ease>(shape_), time);
}

void ReadField(const Data& data, Easing& easing, Loading&) {
    easing = data.IsScalar() ? Easing(Read<Ease>(data)) : Easing(Read<Curve>(data));
}

}  // namespace Engine
