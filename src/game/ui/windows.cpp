/*
 * Holds what the game's windows do beyond showing and hiding: choosing a game mode, pausing, and
 * leaving for the menu after a defeat or a win. The play window keeps no mode of its own; it
 * writes the choice to GameManager and reads it back to place the tabs and fill the rules. Pausing
 * changes the game clock and the sound together, and both ways to the menu go through a fade by
 * TransitionManager.
 */
#include "game/ui/windows.h"

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "game/ads/ads_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"

namespace Game {
namespace {

constexpr float gameOverFadeSeconds = 2;
constexpr float completedFadeSeconds = 1;

/// The ghost mode's rule that says how it is paid for.
constexpr std::size_t ghostAdsRule = 1;

}  // namespace

void LanguageWindowController::Describe(Fields& fields) {
    WindowController::Describe(fields);
    fields("selectedColor", selectedColor);
    fields("unselectedColor", unselectedColor);
}

void GameModeButton::Describe(Fields& fields) {
    fields.Required("button", button);
    fields.Required("gameMode", gameMode);
}

void GameModeRuleUI::Describe(Fields& fields) {
    fields.Required("content", content);
    fields.Required("ruleText", ruleText);
}

void PlayWindowController::PlaceTab(SceneObject& tab, SceneObject& layer, bool selected) {
    // The move to the layer comes first, because the sibling index counts among the children of
    // the new parent.
    tab.SetParent(&layer, Keep::LocalPose);
    tab.SetSiblingIndex(0);
    tab.Require<UiImage>().color = selected ? selectedGameModeColor : notSelectedGameModeColor;
}

void PlayWindowController::Describe(Fields& fields) {
    WindowController::Describe(fields);
    fields.Required("gameModeButtons", gameModeButtons);
    fields.Required("backgroundContent", backgroundContent);
    fields.Required("foregroundContent", foregroundContent);
    fields.Required("gameModeRules", gameModeRules);
}

void PlayWindowController::ShowWindow() {
    WindowController::ShowWindow();
    const GameMode mode = GameManager::instance->selectedGameMode;
    Log::Info("show play window {0}", NameOf(mode));
    // Forced, because the stored mode usually equals itself here and the early return would leave
    // tabs and rules as they were.
    OnSelectGameMode(mode, true);
}

void PlayWindowController::OnSelectGameMode(GameMode mode, bool forceSelect) {
    if (!forceSelect && mode == GameManager::instance->selectedGameMode) return;
    // Has to come before OnSelectNewGameMode, which reads the new mode back from GameManager.
    GameManager::instance->OnChangeSelectedGameMode(mode);
    // All tabs go to the back and all rows are hidden first, so nothing of the previous mode
    // remains. With 3 rules before and 2 now, the third row stays hidden.
    for (const GameModeButton& tab : gameModeButtons) PlaceTab(*tab.button, *backgroundContent, false);
    for (const GameModeRuleUI& row : gameModeRules) row.content->SetActive(false);
    OnSelectNewGameMode();
}

void PlayWindowController::OnSelectNewGameMode() {
    if (const GameModeButton* tab = GetCurrentGameModeButton()) PlaceTab(*tab->button, *foregroundContent, true);

    const GameModeData* data = GameManager::instance->GetGameModeData(GameManager::instance->selectedGameMode);
    // A mode without data still gets its tab in front, but no rules.
    if (!data) return;
    const bool paidByVideo =
        data->mode == GameMode::GHOST && AdsManager::instance->ghostModeAdType == AdsManager::GhostModeAdType::RV;
    for (std::size_t i = 0; i < data->rules.size(); ++i) {
        // There must be at least as many rows as the mode has rules; at() throws if they run out.
        const GameModeRuleUI& row = gameModeRules.at(i);
        row.content->SetActive(true);
        // In ghost mode with the RV ad type, the second rule (index 1) gets its own text, and the
        // others keep theirs.
        row.ruleText->SetKey(paidByVideo && i == ghostAdsRule ? "ghost_rv_rule2_ads" : data->rules[i].key());
    }
}

// Null when no tab has the selected mode. The pointer leads into gameModeButtons and lasts while
// that list is unchanged.
const GameModeButton* PlayWindowController::GetCurrentGameModeButton() const {
    const GameMode mode = GameManager::instance->selectedGameMode;
    const auto found = std::ranges::find(gameModeButtons, mode, &GameModeButton::gameMode);
    return found == gameModeButtons.end() ? nullptr : &*found;
}

void GameplayPauseController::Describe(Fields& fields) {
    WindowController::Describe(fields);
    fields("lifeAmountText", lifeAmountText);
}

void GameplayPauseController::OnCreate() {
    WindowController::OnCreate();
    if (lifeAmountText) lifeAmountText->SetText("1");
}

// The clock and the sound stop even when showPopup is false, so the game can be paused without
// this window.
void GameplayPauseController::OnPaused(bool showPopup) {
    paused = true;
    if (showPopup) ShowWindow();
    Time::SetScale(0);
    Audio::PauseEverything();
}

// Undoes OnPaused. The scale always goes back to 1, not to an earlier value.
void GameplayPauseController::OnExitPause(bool hidePopup) {
    Time::SetScale(1);
    paused = false;
    if (hidePopup) CloseWindow();
    Audio::ResumeEverything();
}

void GameOverWindowController::OnBackToMenu() {
    TransitionManager::instance->FadeOut(BuildIndex::menu, gameOverFadeSeconds);
    // The same 2 seconds as the fade, so the window stays up while the screen fades instead of
    // vanishing at its start.
    CallLater("CloseWindowDelayed", gameOverFadeSeconds, &GameOverWindowController::HideWindow);
}

void CompleteGameWindowController::Describe(Fields& fields) {
    WindowController::Describe(fields);
    fields.Required("backButton", backButton);
    fields.Required("rateButton", rateButton);
    fields.Required("hp2Button", hp2Button);
}

void CompleteGameWindowController::ShowWindow() {
    // Hidden before the window appears, so buttons left on from an earlier showing do not come up
    // with it.
    for (const auto& button : {backButton, rateButton, hp2Button}) button->SetActive(false);
    WindowController::ShowWindow();
}

// Clears the completed flag before leaving. Unlike the game over window, this one closes at once,
// and the fade of 1 second runs after it.
void CompleteGameWindowController::CloseWindow() {
    GameManager::instance->gameCompleted = false;
    WindowController::CloseWindow();
    TransitionManager::instance->FadeOut(BuildIndex::menu, completedFadeSeconds);
}

}  // namespace Game
