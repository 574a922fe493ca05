#include "engine/localization/localization.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui.h"
#include "game/flow/external_links.h"
#include "game/world/vesk_diary.h"
#include "pilot/installation.h"

namespace Testing {
namespace {

using namespace Engine;

constexpr float smallestLegibleText = 16;
constexpr float smallestTouchTarget = 64;

void ActivateAll(SceneObject& object) {
    object.SetActive(!object.Get<Game::HideWithoutAddress>());
    for (SceneObject* child : object.children()) ActivateAll(*child);
}

void ExpectLegible(Text& text) {
    text.minFontSize = std::min(text.fontSize, smallestLegibleText);
    for (const Language language : AllEnumerators<Language>()) {
        Localization::SetLanguage(language);
        EXPECT_TRUE(text.Fits()) << text.object().Path() << ": " << text.text();
    }
}

void ExpectWithinReach(const SceneObject& control) {
    const Rect area = Ui::ScreenRect(control);
    const Rect screen{Vec2(0), Screen::Size()};
    EXPECT_TRUE(screen.Contains(area.min) && screen.Contains(area.max)) << control.Path();
    EXPECT_GE(std::min(area.size().x, area.size().y) / Canvas::Scale() + 0.01f, smallestTouchTarget) << control.Path();
}

void Examine(const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots) {
        ActivateAll(*root);
        for (const auto& text : root->GetAllBelow<Text>()) ExpectLegible(*text);
        for (const auto& control : root->GetAllBelow<Control>()) ExpectWithinReach(control->object());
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
    for (const IVec2 size : {IVec2(1024, 768), IVec2(1280, 720), IVec2(2520, 1080)}) {
        SCOPED_TRACE(size.x);
        Screen::SetSize(size);
        for (const char* scene : {"logo", "configuration", "menu"}) Scenes::Inspect(scene, Examine);
    }
}

}  // namespace
}  // namespace Testing
