#pragma once

#include <vector>

#include "engine/core/math.h"

namespace Engine {

class Data;
class Fields;
class SceneObject;

/// A widget after layout. Its own space runs from the origin to `size`.
struct Placed {
    SceneObject* object = nullptr;
    Vec2 size{0};
    Mat3 toScreen{1};
    bool clips = false;

    Vec2 ToScreen(Vec2 point) const { return toScreen * Vec3(point, 1); }
    Vec2 ToLocal(Vec2 screenPoint) const { return glm::inverse(toScreen) * Vec3(screenPoint, 1); }
    bool Contains(Vec2 screenPoint) const { return Rect{Vec2(0), size}.Contains(ToLocal(screenPoint)); }
    Rect ScreenBounds() const;
};

/// Layout is worked out when it is asked for, so it is never stale and costs nothing in a frame that is not drawn.
Placed Place(const SceneObject& widget);
/// The active children, in their order.
std::vector<Placed> PlaceChildren(const Placed& parent);

/// A field for the four sides: one number, [horizontal, vertical] or [left, top, right, bottom].
void DescribeSides(Fields& fields, std::string_view name, Vec4& sides);
/// A field for a point of a rectangle: a name such as top_left, or shares from the bottom left.
void DescribePoint(Fields& fields, std::string_view name, Vec2& point);

/// What is left of a rectangle inside those sides.
inline Rect Inset(Vec2 size, Vec4 sides) {
    return {{sides.x, sides.w}, size - Vec2(sides.z, sides.y)};
}

inline Vec2 Total(Vec4 sides) {
    return {sides.x + sides.z, sides.y + sides.w};
}

}  // namespace Engine
