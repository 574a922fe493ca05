/*
 * Measures the interface without playing it: each scene is inspected at three screen sizes, with
 * its objects switched on so that hidden windows count as well. Texts have to fit in every
 * language, and controls have to lie inside the safe area and be large enough for a finger.
 */
#include "engine/localization/localization.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui.h"
#include "game/flow/external_links.h"
#include "game/ui/settings_widgets.h"
#include "game/world/vesk_diary.h"
#include "pilot/installation.h"

namespace Testing {
namespace {

using namespace Engine;

constexpr float smallestLegibleText = 16;
constexpr float smallestTouchTarget = 64;

void ActivateAll(SceneObject& object) {
    // An object with this component is switched off instead, which hides whatever lies below it
    // even though the children are still visited.
    object.SetActive(!object.Get<Game::HideWithoutAddress>());
    for (SceneObject* child : object.children()) ActivateAll(*child);
}

void ExpectLegible(Text& text) {
    // A text of size 40 may shrink to 16 to fit, but one of size 14 may not shrink at all.
    text.minFontSize = std::min(text.fontSize, smallestLegibleText);
    for (const Language language : AllEnumerators<Language>()) {
        Localization::SetLanguage(language);
        EXPECT_TRUE(text.Fits()) << text.object().Path() << ": " << text.text();
    }
}

void ExpectWithinReach(const SceneObject& control) {
    const Rect area = Ui::ScreenRect(control);
    const Rect safe = Screen::SafeArea();
    EXPECT_TRUE(safe.Contains(area.min) && safe.Contains(area.max)) << control.Path();
    // Pixels are divided by the canvas scale: at a scale of 1.5, a control 96 pixels high counts
    // as 64 and just passes. The 0.01 absorbs rounding.
    EXPECT_GE(std::min(area.size().x, area.size().y) / Canvas::Scale() + 0.01f, smallestTouchTarget) << control.Path();
}

void Examine(const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots) {
        ActivateAll(*root);
        // As each does when it is created, which inspecting a scene does not do.
        for (const auto& safeArea : root->GetAllBelow<Game::ForceSafeArea>()) safeArea->UpdateSafeArea();
        for (const auto& text : root->GetAllBelow<Text>()) ExpectLegible(*text);
        for (const auto& control : root->GetAllBelow<Control>()) ExpectWithinReach(control->object());
        // All pages share one text object, so each page's content is put into it and measured in
        // turn.
        for (const auto& diary : root->GetAllBelow<Game::VeskDiaryWindowController>()) {
            for (const Game::DiaryPage& page : diary->pages) {
                diary->content->SetKey(page.content);
                ExpectLegible(*diary->content);
            }
        }
    }
}

TEST(InterfaceContent, EveryTextFitsAndEveryControlCanBeTouchedOnEveryShapeOfScreen) {
    Pilot::Installation game({}, false);
    game.StartEmpty();
    // Pixels that a phone's rounded corners, notch or gesture bar keep: left, bottom, right, top.
    const struct {
        IVec2 size;
        Vec4 insets;
    } screens[] = {{{1024, 768}, Vec4(0)}, {{1280, 720}, Vec4(0)}, {{2520, 1080}, {132, 63, 132, 0}}};
    for (const auto& [size, insets] : screens) {
        SCOPED_TRACE(size.x);
        Screen::SetSize(size);
        Screen::SetSafeInsets(insets);
        for (const char* scene : {"logo", "configuration", "menu"}) Scenes::Inspect(scene, Examine);
    }
}

}  // namespace
}  // namespace Testing
