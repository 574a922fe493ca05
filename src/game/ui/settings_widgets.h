#pragma once

#include "engine/ui/controls.h"
#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// Binds the Button on its object to one value of a setting. Several of one type make a radio group.
class CustomCheckboxBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

    bool isMultipleCheck() const { return !otherChecks.empty(); }
    void Initialize();
    void Refresh();
    void OnSelect();
    void OnUnselect();

    CheckBoxType checkBoxType = CheckBoxType::TUTORIAL;
    int enabledValue = 1;
    bool isEnabled = false;

protected:
    virtual void UpdateGraphics();

private:
    void OnEnable() override { Refresh(); }
    void OnStart() override { Initialize(); }
    void FindOtherChecks();
    void UpdateEvents();

    Ref<SceneObject> checkGraphic;
    std::vector<Ref<CustomCheckboxBehaviour>> otherChecks;
};

/// Shows its state by tinting the Image on its object.
class LanguageCheckBoxBehaviour : public CustomCheckboxBehaviour {
    void UpdateGraphics() override;
};

/// A slider bound to a setting. Volumes follow the drag; every value is stored when the finger lifts.
class CustomSlider : public Slider {
public:
    void Describe(Fields& fields) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnPointerUp(const PointerEvent& pointer) override;

    void Initialize();

    SliderType sliderType = SliderType::MUSIC;

private:
    void OnEnable() override;
};

/// A list whose entries can be brought into focus.
class ScrollController : public Component {
public:
    void Describe(Fields& fields) override;

    void InitializeFocusController(const std::vector<Ref<SceneObject>>& items);
    void CenterOn(SceneObject& item);
    void MoveTo(SceneObject& item);

private:
    Ref<ScrollList> controller;
    bool canScroll = true;
};

/// Outlines the Image on its object while it is enabled.
class SpriteOutlineBehaviour : public Component {
public:
    void Describe(Fields& fields) override { fields("colour", colour); }
    void UpdateOutline(bool outline);

    Color colour = Color::white;

private:
    void OnEnable() override { UpdateOutline(true); }
    void OnUpdate() override { UpdateOutline(true); }
    void OnDisable() override { UpdateOutline(false); }
};

/// Keeps its object's rectangle on the screen's safe area.
class ForceSafeArea : public Component {
public:
    void UpdateSafeArea();

private:
    void OnCreate() override;
};

}  // namespace Game
