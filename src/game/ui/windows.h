#pragma once

#include "game/flow/external_links.h"
#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// A component that shows and hides `window`. Its own object has to stay active, so `window` is another, usually a
/// child. `instance` is the one created last.
template <class Self>
class WindowController : public Component {
public:
    static inline Ref<Self> instance;

    void Describe(Fields& fields) override { fields.Required("window", window); }

    virtual void ShowWindow() { window->SetActive(true); }
    virtual void CloseWindow() { window->SetActive(false); }

    Ref<SceneObject> window;

protected:
    void OnCreate() override { instance = static_cast<Self*>(this); }
};

class CreditsWindowController : public WindowController<CreditsWindowController> {};

class LanguageWindowController : public WindowController<LanguageWindowController> {
public:
    void Describe(Fields& fields) override;

    Color selectedColor;
    Color unselectedColor;
};

class MenuSettingsWindowController : public WindowController<MenuSettingsWindowController> {
public:
    void OpenPrivacyURL() { OpenLink(ExternalLink::privacy); }
    void OpenTwitterURL() { OpenLink(ExternalLink::twitter); }
    void OpenFacebookURL() { OpenLink(ExternalLink::facebook); }
    void OpenInstagramURL() { OpenLink(ExternalLink::instagram); }
    void OpenYoutubeURL() { OpenLink(ExternalLink::youtube); }
    void OpenDiscordURL() { OpenLink(ExternalLink::discord); }
    void OpenMerchandisingShop() { OpenLink(ExternalLink::merchandise); }
    void OpenZavrolenGames() { OpenLink(ExternalLink::makerStore); }
};

struct GameModeButton {
    void Describe(Fields& fields);

    Ref<SceneObject> button;
    GameMode gameMode = GameMode::NORMAL;
};

struct GameModeRuleUI {
    void Describe(Fields& fields);

    Ref<SceneObject> content;
    Ref<Text> ruleText;
};

/// Chooses the game mode and shows its rules.
class PlayWindowController : public WindowController<PlayWindowController> {
public:
    /// The hint window's tabs share these, also in the maps, where this window does not exist.
    static constexpr Color selectedGameModeColor{1, 0.75f, 0.33f};
    static constexpr Color notSelectedGameModeColor{0.89f, 0.81f, 0.63f};

    /// Makes a tab the first child of its layer and tints its Image.
    static void PlaceTab(SceneObject& tab, SceneObject& layer, bool selected);

    void Describe(Fields& fields) override;

    void ShowWindow() override;
    void OnSelectGameMode(GameMode mode, bool forceSelect);
    void OnSelectNewGameMode();
    const GameModeButton* GetCurrentGameModeButton() const;

    std::vector<GameModeButton> gameModeButtons;
    std::vector<GameModeRuleUI> gameModeRules;

private:
    Ref<SceneObject> backgroundContent;
    Ref<SceneObject> foregroundContent;
};

class GameplayPauseController : public WindowController<GameplayPauseController> {
public:
    void Describe(Fields& fields) override;

    /// Stops the game clock and all sound.
    void OnPaused(bool showPopup);
    void OnExitPause(bool hidePopup);
    void OnContinue() { OnExitPause(true); }
    void BackToMenu() { OnExitPause(true); }

    bool paused = false;

private:
    void OnCreate() override;

    Ref<Text> lifeAmountText;
};

class GameOverWindowController : public WindowController<GameOverWindowController> {
public:
    void HideWindow() { CloseWindow(); }
    void OnBackToMenu();
};

class CompleteGameWindowController : public WindowController<CompleteGameWindowController> {
public:
    void Describe(Fields& fields) override;

    /// Without its buttons: the ending brings them in one after another.
    void ShowWindow() override;
    /// Goes back to the menu.
    void CloseWindow() override;

    Ref<SceneObject> backButton, rateButton, hp2Button;
};

}  // namespace Game
