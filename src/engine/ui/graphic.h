#pragma once

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace Engine {

class Painter;

/// Something drawn in its object's rectangle while it is enabled. On one object, text goes over images.
class Graphic : public Component {
public:
    struct Shadow {
        void Describe(Fields& fields);

        bool enabled = false;
        Vec2 offset{0, -3};
        Color color{0, 0, 0, 0.5f};
    };

    struct Outline {
        void Describe(Fields& fields);

        float width = 0;
        Color color = Color::black;
    };

    void Describe(Fields& fields) override;

    /// Draws into the rectangle from the origin to `size`.
    virtual void Paint(Painter& painter, Vec2 size) const = 0;

    Color color;
    Shadow shadow;
    Outline outline;
    /// Keeps presses from whatever is behind it. Buttons and the like do so anyway.
    bool blocksPresses = false;
};

/// A sprite tinted with the colour, or without one a plain box; `Image` in content.
class UiImage : public Graphic {
public:
    NAMED_MEMBER_ENUM(Fill, horizontal, vertical, radial);

    void Describe(Fields& fields) override;
    void Paint(Painter& painter, Vec2 size) const override;

    Sprite sprite;
    /// A sprite that is not sliced keeps its shape, unless this is set.
    bool stretch = false;
    /// Scales the borders of a sliced sprite.
    float sliceScale = 1;
    /// How much of it shows: from the left, from the bottom, or clockwise from the top.
    Fill fill = Fill::horizontal;
    float fillAmount = 1;
};

/// A texture that changes, such as a video's or a camera's. Without one it draws nothing.
class RawImage : public Graphic {
public:
    void Paint(Painter& painter, Vec2 size) const override;

    std::shared_ptr<Texture> texture;
};

}  // namespace Engine
