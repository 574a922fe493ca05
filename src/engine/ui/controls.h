#pragma once

#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace Engine {

class Text;
class UiRect;

/// What the player operates. It is drawn lighter under the mouse, darker while held and dim when not interactable.
class Control : public Component, public IPressHandler {
public:
    void Describe(Fields& fields) override;

    /// Interactable itself and in every canvas group above it.
    bool IsInteractable() const;

    bool interactable = true;
};

class Button : public Control {
public:
    void Describe(Fields& fields) override;
    void OnClick(const PointerEvent&) override;

    Event<> clicked;
    /// See Ui::PressShortcut.
    Key shortcut = Key::None;
};

/// A value set by pressing or dragging along its rectangle, from left to right.
class Slider : public Control, public IDragHandler {
public:
    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;

    float value() const { return value_; }
    /// Clamps it, and raises valueChanged if it differs.
    void SetValue(float value);

    Event<float> valueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

protected:
    void OnEnable() override;

private:
    void Follow(const PointerEvent& pointer);
    void PlaceParts();

    float value_ = 0;
    Ref<UiRect> fill_;
    Ref<UiRect> handle_;
};

/// One line to type into, from a click until Enter, Escape or a press elsewhere.
class TextField : public Control {
public:
    void Describe(Fields& fields) override;
    void OnClick(const PointerEvent&) override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);

private:
    void OnUpdate() override;

    std::string text_;
    Ref<Text> label_;
    bool editing_ = false;
};

}  // namespace Engine
