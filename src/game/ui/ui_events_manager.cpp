/*
 * Turns button clicks into calls on the game's windows and controllers through one table of text
 * keys. A UIButtonBehaviour subscribes to the Button on its object and passes its key, item and
 * sound to UIEventsManager, which plays the sound and runs the operation found for the key.
 * Operations look up their target's instance when they run, not when the table is built, so the
 * manager can stay while scenes and their windows change. The target has to exist by the time its
 * key is sent.
 */
#include "game/ui/ui_events_manager.h"

#include "engine/storage/stored_settings.h"
#include "engine/ui/controls.h"
#include "game/flow/game_manager.h"
#include "game/flow/persistence.h"
#include "game/flow/setting_keys.h"
#include "game/flow/start_up.h"
#include "game/hints/hints_window_controller.h"
#include "game/maps/gameplay_controller_almacen.h"
#include "game/ui/windows.h"
#include "game/world/vesk_diary.h"

namespace Game {
namespace {

using Operation = void (*)(SceneObject* item);

constexpr float playFadeSeconds = 1;

// Makes a plain function out of a method and fixed arguments, so that it fits Operation; the
// clicked item is ignored. Call<Play, &Play::OnSelectGameMode, GameMode::HARD, false> runs
// OnSelectGameMode(HARD, false) on the play window. An overridden virtual method is still reached
// through the method pointer.
template <class Target, auto method, auto... arguments>
void Call(SceneObject*) {
    ((*Target::instance).*method)(arguments...);
}

// Written out by hand because, unlike the operations made by Call, it needs the clicked item.
void SelectMap(SceneObject* item) {
    GamePlayController::instance->OnSelectMap(item);
}

// OnLeaveKart is reached through GameplayControllerAlmacen, so this key belongs to the map where
// that is the current controller.
void LeaveKart(SceneObject*) {
    GamePlayController::instance.As<GameplayControllerAlmacen>()->OnLeaveKart();
}

// Starts the load with a fade of 1 second, then closes the window without waiting for the fade to
// pass.
void StartRun(SceneObject*) {
    FirstMenuController::instance->OnLoadGame(playFadeSeconds);
    PlayWindowController::instance->CloseWindow();
}

// Gives null for a key that is not in the table. Both the check of a button's description and the
// click itself come through here, so they agree on what is known.
Operation OperationOf(std::string_view key) {
    using Level = GamePlayController;
    using Hints = HintsWindowController;
    using Diary = VeskDiaryWindowController;
    using Play = PlayWindowController;
    using Settings = MenuSettingsWindowController;
    using Languages = LanguageWindowController;
    using Credits = CreditsWindowController;
    using Lost = GameOverWindowController;
    using Won = CompleteGameWindowController;

    // Built once, at the first lookup. A new key has to be written in lower case, because the
    // search text is lowered first and a key with a capital would not be found. The false given to
    // the mode operations makes a click on the mode already selected do nothing.
    static const std::map<std::string, Operation, std::less<>> operations{
        {"interact_clickbutton", Call<Level, &Level::OnClickInteract>},
        {"complete_interact_clickbutton", Call<Level, &Level::OnClickCompleteInteract>},
        {"hide_clickbutton", Call<Level, &Level::OnClickHide>},
        {"crawl_clickbutton", Call<Level, &Level::OnClickCrawl>},
        {"drop_clickbutton", Call<Level, &Level::OnClickDrop>},
        {"shoot_clickbutton", Call<Level, &Level::ShootTirachinas>},
        {"rechargeshoot_clickbutton", Call<Level, &Level::OnClickRechargeWeapon>},
        {"pause_clickbutton", Call<Level, &Level::OnClickPauseButton>},
        {"pause_continue", Call<Level, &Level::OnContinueGameplay>},
        {"pause_backtomenu", Call<Level, &Level::OnBackToMenuFromPause>},
        {"skipcutscene_clickbutton", Call<Level, &Level::SkipIntro>},
        {"leavecar_clickbutton", LeaveKart},
        {"mapselection_clickitem", SelectMap},
        {"mapselection_back", Call<Level, &Level::OnCloseMapSelectionUI>},

        {"hints_clickopen", Call<Hints, &Hints::ShowWindow>},
        {"hints_clickclose", Call<Hints, &Hints::HideWindow>},
        {"hints_select_items", Call<Hints, &Hints::OnSelecthintType, HintType::ITEM, false>},
        {"hints_select_puzles", Call<Hints, &Hints::OnSelecthintType, HintType::PUZLE, false>},

        {"nextpage_clickevent", Call<Diary, &Diary::OnClickNext>},
        {"previouspage_clickevent", Call<Diary, &Diary::OnClickPrevious>},
        {"closediary_clickevent", Call<Diary, &Diary::CloseWindow>},

        {"playsettings_clickopen", Call<Play, &Play::ShowWindow>},
        {"playsettings_clickclose", Call<Play, &Play::CloseWindow>},
        {"playsettings_clickplay", StartRun},
        {"playsettings_select_ghostmode", Call<Play, &Play::OnSelectGameMode, GameMode::GHOST, false>},
        {"playsettings_select_normalmode", Call<Play, &Play::OnSelectGameMode, GameMode::NORMAL, false>},
        {"playsettings_select_hardmode", Call<Play, &Play::OnSelectGameMode, GameMode::HARD, false>},
        {"playsettings_select_extrememode", Call<Play, &Play::OnSelectGameMode, GameMode::EXTREME, false>},

        {"menusettings_clickopen", Call<Settings, &Settings::ShowWindow>},
        {"menusettings_clickclose", Call<Settings, &Settings::CloseWindow>},
        {"menusettings_clickprivacy", Call<Settings, &Settings::OpenPrivacyURL>},
        {"click_facebook", Call<Settings, &Settings::OpenFacebookURL>},
        {"click_twitter", Call<Settings, &Settings::OpenTwitterURL>},
        {"click_instagram", Call<Settings, &Settings::OpenInstagramURL>},
        {"click_youtube", Call<Settings, &Settings::OpenYoutubeURL>},
        {"click_discord", Call<Settings, &Settings::OpenDiscordURL>},
        {"click_merch", Call<Settings, &Settings::OpenMerchandisingShop>},
        {"click_zavrolen", Call<Settings, &Settings::OpenZavrolenGames>},
        {"languagesettings_clickopen", Call<Languages, &Languages::ShowWindow>},
        {"languagesettings_clickclose", Call<Languages, &Languages::CloseWindow>},
        {"credits_clickopen", Call<Credits, &Credits::ShowWindow>},
        {"credits_clickclose", Call<Credits, &Credits::CloseWindow>},

        {"gameover_backtomenu", Call<Lost, &Lost::OnBackToMenu>},
        {"close_completegame_clickevent", Call<Won, &Won::CloseWindow>},
        {"rate_clickevent", Call<GameManager, &GameManager::OpenRateURL>},
        {"chapter_two_clickbutton", Call<GameManager, &GameManager::OnClickChapterTwo>},
    };

    // Lowers the letters A to Z and leaves other bytes as they are: "Pause_Continue" finds
    // "pause_continue". The copy is needed because the view's text cannot be changed.
    std::string lowerCase(key);
    for (char& letter : lowerCase) {
        if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    }
    const auto found = operations.find(lowerCase);
    return found == operations.end() ? nullptr : found->second;
}

}  // namespace

bool UIEventsManager::IsKnownKey(std::string_view key) {
    return OperationOf(key) != nullptr;
}

// The manager is kept when the scene changes, so instance goes on serving the buttons of the next
// scene.
void UIEventsManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

void UIEventsManager::OnClickedUI(std::string_view key, SceneObject* item, const SoundName& soundName) {
    // The sound comes before the lookup, so it does not depend on the key being known.
    Audio::Play(soundName);
    if (const Operation operation = OperationOf(key)) operation(item);
}

void UIButtonBehaviour::Describe(Fields& fields) {
    fields("eventName", eventName);
    // Checked after eventName has been read, so that a misspelt key is reported with the
    // description and not first noticed as a button that does nothing. An empty key is allowed.
    fields.Expect(eventName.empty() || UIEventsManager::IsKnownKey(eventName), "eventName", "a known event key");
    fields("itemRef", itemRef);
    fields("soundName", soundName);
}

void UIButtonBehaviour::OnStart() {
    auto* btn = object().Get<Button>();
    if (!btn) {
        Log::Warning("El botón {} no tiene Button", eventName);
        return;
    }
    // A button without a key is only here for its sound, and belongs to whoever else listens to it.
    if (!eventName.empty()) btn->clicked.Clear();
    // The method is virtual, so this one subscription also reaches the override in
    // RateButtonBehaviour.
    btn->clicked.Subscribe(this, &UIButtonBehaviour::OnClickUIButton);
}

void UIButtonBehaviour::OnClickUIButton() {
    UIEventsManager::instance->OnClickedUI(eventName, itemRef.get(), soundName);
}

void RateButtonBehaviour::Describe(Fields& fields) {
    UIButtonBehaviour::Describe(fields);
    fields.Required("rateContent", rateContent);
    fields.Required("rateDoneContent", rateDoneContent);
}

// The base call sends the key and plays the sound first. Then the button stops taking clicks, the
// thanks take the place of the request, and the rating is stored as done. All this follows from
// the click alone; no result of the rating is waited for.
void RateButtonBehaviour::OnClickUIButton() {
    UIButtonBehaviour::OnClickUIButton();
    object().Require<Button>().interactable = false;
    rateContent->SetActive(false);
    rateDoneContent->SetActive(true);
    StoredSettings::SetInt(SettingKeys::gameRated, 1);
}

}  // namespace Game
