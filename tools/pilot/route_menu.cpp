/*
 * Goes through the main menu's windows, changes the settings and the language, starts a run, then
 * starts the game again to see that the choices were kept. Visit opens and closes a window by its
 * name and can do something in between. The language comes last of the changes because it reloads
 * the menu, and the stored values are read after that, to be compared with those of the second
 * start.
 */
#include "engine/localization/localization.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/start_up.h"
#include "game/flow/transition_manager.h"
#include "game/ui/settings_widgets.h"
#include "pilot/routes.h"
#include "pilot/survey.h"

namespace Pilot {
namespace {

// The window's name makes both button names: "credits" presses credits_clickopen and later
// credits_clickclose. An empty meanwhile is skipped.
void Visit(Player& player, const std::string& window, const std::function<void()>& meanwhile = {}) {
    player.session.Say("open " + window);
    player.hands.Press(window + "_clickopen");
    player.session.Wait(0.5f);
    player.session.Shot(window);
    if (meanwhile) meanwhile();
    player.hands.Press(window + "_clickclose");
}

void ClaimTodaysSticker(Player& player) {
    player.session.Say("open the calendar");
    // Fails with the path in the message before a null result could be dereferenced.
    const auto widget = [](std::string_view path) -> const SceneObject& {
        const SceneObject* found = Scenes::FindObject(path);
        Expect(found != nullptr, fmt::format("{} to be there", path));
        return *found;
    };
    player.hands.Press(widget("CalendarButton"));
    player.session.Wait(0.5f);
    player.session.Shot("calendar");
    player.hands.Press(widget("CalendarWindow/Claim"));
    player.session.Wait(1);
    Expect(Ui::IsShown(widget("CalendarWindow/TimeLeft")), "the wait for the next sticker to show");
    player.session.Shot("calendar claimed");
    player.hands.Press(widget("CalendarWindow/Close"));
}

void ChangeEverySetting(Player& player) {
    for (const Ref<CustomSlider>& slider : Scenes::FindAll<CustomSlider>()) {
        const float before = slider->value();
        // A slider from 0 to 10 goes to 3.7. One that stood there already would fail the next
        // check.
        player.hands.Slide(*slider, glm::mix(slider->minValue, slider->maxValue, 0.37f));
        Expect(slider->value() != before, NameOf(slider->sliderType) + " to change");
    }
    std::set<CheckBoxType> changed;
    for (const Ref<CustomCheckboxBehaviour>& box : Scenes::FindAll<CustomCheckboxBehaviour>()) {
        const bool before = box->isEnabled;
        // Boxes of one type count as one setting. In a group whose first box is on, that box is
        // passed over before its type is noted, the second is pressed, and the third is skipped
        // because its type is in the set by then.
        if ((before && box->isMultipleCheck()) || !changed.insert(box->checkBoxType).second) continue;
        player.hands.Press(box->object());
        // The tutorial cannot be switched off before it has been played once.
        if (box->checkBoxType != CheckBoxType::TUTORIAL)
            Expect(box->isEnabled != before, NameOf(box->checkBoxType) + " to change");
    }
    player.session.Shot("settings changed");
}

void ChangeLanguage(Flight& flight) {
    Player& player = flight.player;
    const Language before = Localization::CurrentLanguage();
    player.hands.Press("languagesettings_clickopen");
    for (const Ref<LanguageCheckBoxBehaviour>& box : Scenes::FindAll<LanguageCheckBoxBehaviour>()) {
        if (box->isEnabled) continue;
        player.hands.Press(box->object());
        break;
    }
    // Checked straight after the press, while the reload is still running. ReachMenu then waits it
    // out, so the language window is not closed by hand.
    Expect(Localization::CurrentLanguage() != before && TransitionManager::instance->loading,
           "the menu to reload in another language");
    flight.ReachMenu();
}

}  // namespace

void PlayMenuRoute(Flight& flight) {
    Player& player = flight.player;
    flight.game.Start();
    player.session.Wait(2);
    player.session.Shot("logo");
    player.session.Wait(5);
    player.session.Shot("loading");
    flight.ReachMenu();

    for (const char* window : {"playsettings", "credits", "languagesettings", "hints"}) Visit(player, window);
    ClaimTodaysSticker(player);
    Visit(player, "menusettings", [&] { ChangeEverySetting(player); });
    ChangeLanguage(flight);
    const std::vector<float> chosen = StoredSettingsValues();
    flight.StartRun();

    player.session.Say("start again");
    flight.game.Start();
    player.session.Until("the menu", [] { return Scenes::Current().buildIndex == BuildIndex::menu; }, 60);
    // Has to come before ReachMenu, which would answer the age gate itself and so hide that it had
    // shown again.
    Expect(!AgePopup::instance->popup->active(), "no age gate the second time");
    flight.ReachMenu();
    Expect(StoredSettingsValues() == chosen && GameManager::instance->selectedGameMode == flight.mode,
           "the settings to be kept");
}

}  // namespace Pilot
