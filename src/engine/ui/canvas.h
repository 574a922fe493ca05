#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// Lays the objects below it over the screen, later siblings in front. Its units are those of a 1280x720 screen, and
/// it grows along whichever side the real screen has to spare. Disabled, it hides everything below it; a canvas
/// inside another is only such a switch.
class Canvas : public Component {
public:
    static constexpr Vec2 referenceSize{1280, 720};

    /// Pixels to a unit.
    static float Scale();

    void Describe(Fields& fields) override;

    /// Higher is in front.
    int order = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Fades or disarms everything on and below its object.
class CanvasGroup : public Component {
public:
    void Describe(Fields& fields) override;

    float alpha = 1;
    /// When false, buttons, sliders and text fields take no input.
    bool interactable = true;
    /// When false, presses pass through.
    bool blocksPresses = true;
};

}  // namespace Engine
