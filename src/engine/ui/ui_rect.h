#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// Where a widget lies in its parent, in canvas units with y up; `Rect` in content. An object without one fills its
/// parent. The object's transform comes on top: its local position moves the widget, and its scale and roll work
/// about the pivot.
class UiRect : public Component {
public:
    NAMED_MEMBER_ENUM(Hug, none, x, y, both);

    /// The object's rectangle; one that fills the parent is added if it has none.
    static UiRect& Of(SceneObject& object);

    void Describe(Fields& fields) override;

    /// The size after layout.
    Vec2 Size() const;
    /// Anchors it to a part of the parent and has it cover exactly that.
    void Stretch(Vec2 minimum = Vec2(0), Vec2 maximum = Vec2(1));
    /// Anchors it to one point of the parent.
    void Pin(Vec2 anchor, Vec2 newPivot, Vec2 newSize, Vec2 newPosition = Vec2(0));

    /// Shares of the parent, from its bottom left corner.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    /// A share of its own size.
    Vec2 pivot{0.5f};
    /// Of the pivot, from the anchors.
    Vec2 position{0};
    /// Added to the distance between the anchors: the size itself when they meet.
    Vec2 size{0};
    /// Along which sides it takes the size of its own Layout or Text.
    Hug hug = Hug::none;
    /// Keeps to its anchors inside a parent that has a Layout.
    bool floating = false;
    /// Nothing below it shows, or is pressed, outside it.
    bool clips = false;
};

/// Sets its active children out in a row, a column or a grid, from the top left. A child with no size along a row or
/// column shares out the room that is left; one with no size across it is stretched.
class Layout : public Component {
public:
    NAMED_MEMBER_ENUM(Flow, row, column, grid);

    void Describe(Fields& fields) override;

    Flow flow = Flow::column;
    Vec2 gap{0};
    /// Left, top, right, bottom.
    Vec4 padding{0};
    /// Where the children gather when there is room to spare, as shares from the bottom left.
    Vec2 align{0.5f};
    int columns = 2;
    float rowHeight = 64;
};

/// Gives its object the largest rectangle of this shape that fits in the parent, or the smallest that covers it.
class AspectFitter : public Component {
public:
    NAMED_MEMBER_ENUM(Mode, fit, cover);

    void Describe(Fields& fields) override;

    Mode mode = Mode::fit;
    /// Width over height.
    float ratio = 1;
};

}  // namespace Engine
