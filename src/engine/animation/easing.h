#pragma once

#include <variant>

#include "engine/core/fields.h"

namespace Engine {

NAMED_ENUM(Ease, LINEAR, IN_SINE, OUT_SINE, IN_OUT_SINE, IN_QUAD, OUT_QUAD, IN_OUT_QUAD, IN_CUBIC, OUT_CUBIC,
           IN_OUT_CUBIC, IN_BACK, OUT_BACK, IN_OUT_BACK, OUT_ELASTIC, OUT_BOUNCE);

/// Turns the share of time that has passed into the share of the way gone. Content names an ease or writes a curve.
class Easing {
public:
    Easing(Ease ease = Ease::OUT_QUAD) : shape_(ease) {}
    /// The curve's last key counts as the end of the time, wherever it is.
    Easing(Curve curve) : shape_(std::move(curve)) {}

    float operator()(float time) const;

private:
    std::variant<Ease, Curve> shape_;
};

void ReadField(const Data& data, Easing& easing, Loading& loading);

}  // namespace Engine
