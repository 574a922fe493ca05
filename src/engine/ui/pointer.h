#pragma once

#include "engine/core/math.h"

namespace Engine {

/// One finger, or the mouse with its left button. Positions are pixels from the bottom left of the screen; divide by
/// Canvas::Scale() for canvas units.
struct PointerEvent {
    int id = 0;
    Vec2 position{0};
    /// Moved in this frame.
    Vec2 delta{0};
    Vec2 pressPosition{0};
};

/// A component with this is told of presses inside its object's rectangle, and of those on descendants that have no
/// such component themselves.
class IPressHandler {
public:
    virtual ~IPressHandler() = default;

    virtual void OnPointerDown(const PointerEvent&) {}
    /// Follows every OnPointerDown, wherever and however the press ends.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// The press ended where it began.
    virtual void OnClick(const PointerEvent&) {}
};

/// The same for drags. A drag that begins on a button inside the object takes the press from the button.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;

    virtual void OnBeginDrag(const PointerEvent&) {}
    /// In every frame in which the pointer has moved.
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace Engine
