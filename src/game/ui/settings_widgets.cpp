/*
 * Connects checkboxes and sliders to the settings that GameManager keeps, and holds a few small
 * display helpers. A checkbox compares the stored value with its own enabledValue, then rebuilds
 * its click handler and its graphic from the result. Checkboxes of one type find each other and
 * act as a radio group, where the newly chosen one stores its value and switches the others off. A
 * slider loads its value when enabled and stores it on release.
 */
#include "game/ui/settings_widgets.h"

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/setting_keys.h"
#include "game/ui/windows.h"

namespace Game {
namespace {

constexpr float outlineWidth = 3;

}  // namespace

void CustomCheckboxBehaviour::Describe(Fields& fields) {
    fields.Required("checkBoxType", checkBoxType);
    fields("enabledValue", enabledValue);
    fields("checkGraphic", checkGraphic);
}

// The group has to be known before the refresh, because UpdateEvents picks the click handler by
// whether there are other checks.
void CustomCheckboxBehaviour::Initialize() {
    FindOtherChecks();
    Refresh();
}

void CustomCheckboxBehaviour::FindOtherChecks() {
    otherChecks = Scenes::FindAll<CustomCheckboxBehaviour>(Search::All);
    std::erase_if(otherChecks,
                  [this](const auto& other) { return other == this || other->checkBoxType != checkBoxType; });
}

void CustomCheckboxBehaviour::Refresh() {
    // With 2 stored, the box whose enabledValue is 2 comes on and the one with 1 goes off.
    isEnabled = GameManager::instance->GetSettingsValue(checkBoxType) == enabledValue;
    UpdateEvents();
    UpdateGraphics();
}

void CustomCheckboxBehaviour::UpdateEvents() {
    auto* btn = object().Get<Button>();
    if (!btn) {
        Log::Warning("Un checkbox de tipo {} no tiene Button", NameOf(checkBoxType));
        return;
    }
    // A lone box that is on gets OnUnselect, so it works as a toggle. A group member keeps
    // OnSelect even when on, so a click cannot leave the group without a choice. The old handler
    // is cleared first, or one click would run both.
    const bool unselects = isEnabled && !isMultipleCheck();
    btn->clicked.Clear();
    btn->clicked.Subscribe(this, unselects ? &CustomCheckboxBehaviour::OnUnselect : &CustomCheckboxBehaviour::OnSelect);
}

void CustomCheckboxBehaviour::OnSelect() {
    // The chosen member of a group still has this handler; a second click ends here, without
    // storing or sounding again.
    if (isEnabled && isMultipleCheck()) return;
    isEnabled = true;
    GameManager::instance->SetSettingsValue(checkBoxType, enabledValue);
    UpdateEvents();
    UpdateGraphics();
    for (const auto& other : otherChecks) {
        // One that has never been shown does not know of its group yet, and would store a zero.
        if (!other->isMultipleCheck()) other->FindOtherChecks();
        other->OnUnselect();
    }
    Audio::Play("click_switch");
}

// Serves both a click on a lone box and a call from another member's OnSelect. A group member
// stops before the store: if 2 was just chosen, the box for 1 must not overwrite it with 0. A lone
// box does store 0.
void CustomCheckboxBehaviour::OnUnselect() {
    // The tutorial has to be played through once.
    if (checkBoxType == CheckBoxType::TUTORIAL && StoredSettings::GetInt(SettingKeys::tutorialCompleted) == 0) return;
    isEnabled = false;
    UpdateEvents();
    UpdateGraphics();
    if (isMultipleCheck()) return;
    GameManager::instance->SetSettingsValue(checkBoxType, 0);
    Audio::Play("click_switch");
}

void CustomCheckboxBehaviour::UpdateGraphics() {
    if (checkGraphic) checkGraphic->SetActive(isEnabled);
}

// Replaces the base version, so checkGraphic is not touched here. The colours belong to the
// language window, whose instance must exist by now.
void LanguageCheckBoxBehaviour::UpdateGraphics() {
    const LanguageWindowController& window = *LanguageWindowController::instance;
    object().Require<UiImage>().color = isEnabled ? window.selectedColor : window.unselectedColor;
}

void CustomSlider::Describe(Fields& fields) {
    Slider::Describe(fields);
    fields.Required("sliderType", sliderType);
}

void CustomSlider::OnEnable() {
    Slider::OnEnable();
    // Without a GameManager there is no setting to read yet, and the slider keeps the value it
    // has.
    if (GameManager::instance) Initialize();
}

void CustomSlider::Initialize() {
    SetValue(GameManager::instance->GetSettingsValue(sliderType));
}

void CustomSlider::OnDrag(const PointerEvent& pointer) {
    // The base handles the drag first, so value() below is the new position. The volume changes at
    // once, but nothing is stored until OnPointerUp.
    Slider::OnDrag(pointer);
    if (sliderType == SliderType::SOUND) Audio::SetMasterVolume(value());
    if (sliderType == SliderType::MUSIC) Music::SetMasterVolume(value());
}

void CustomSlider::OnPointerUp(const PointerEvent& pointer) {
    Slider::OnPointerUp(pointer);
    if (GameManager::instance) GameManager::instance->SetSettingsValue(sliderType, value());
}

void ScrollController::Describe(Fields& fields) {
    fields.Required("controller", controller);
    fields("canScroll", canScroll);
}

void ScrollController::InitializeFocusController(const std::vector<Ref<SceneObject>>& items) {
    for (const auto& item : items) controller->AddFocusPoint(*item);
}

void ScrollController::CenterOn(SceneObject& item) {
    if (canScroll) controller->CenterOn(item);
}

void ScrollController::MoveTo(SceneObject& item) {
    if (canScroll) controller->MoveTo(item);
}

void SpriteOutlineBehaviour::UpdateOutline(bool outline) {
    // A width of 0 takes the outline away; the colour is passed either way.
    object().Require<UiImage>().outline = {outline ? outlineWidth : 0, colour};
}

void ForceSafeArea::OnCreate() {
    UpdateSafeArea();
    Screen::Changed().Subscribe(this, &ForceSafeArea::UpdateSafeArea);
}

void ForceSafeArea::UpdateSafeArea() {
    const Rect safe = Screen::SafeArea();
    const Vec2 screen = Screen::Size();
    // Turns pixels into fractions of the screen. On a 2000 by 1000 screen with a safe area from
    // (100, 0) to (1900, 1000), the corners become (0.05, 0) and (0.95, 1).
    UiRect::Of(object()).Stretch(safe.min / screen, safe.max / screen);
}

}  // namespace Game
