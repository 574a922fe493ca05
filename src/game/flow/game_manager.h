#pragma once

#include "engine/localization/localization.h"
#include "game/flow/services.h"
#include "game/game.h"

namespace Game {

/// Places in the project's list of scenes. A GameScene's is its value plus two.
namespace BuildIndex {
inline constexpr int logo = 0;
inline constexpr int configuration = 1;
inline constexpr int menu = 2;
inline constexpr int firstMap = 3;
inline constexpr int shed = 4;
inline constexpr int gameOver = 8;
}  // namespace BuildIndex

struct GameModeData {
    void Describe(Fields& fields);

    GameMode mode = GameMode::NORMAL;
    /// The lines that the game-mode window shows.
    std::vector<TextKey> rules;
};

/// The player's settings and the state of the run. It lives from the configuration scene on.
class GameManager : public Component {
public:
    static inline Ref<GameManager> instance;

    void Describe(Fields& fields) override;

    /// Reading a setting also applies it.
    int GetSettingsValue(CheckBoxType type);
    float GetSettingsValue(SliderType type);
    /// The stored value, or its default, applied to nothing.
    static int StoredSettingsValue(CheckBoxType type);
    static float StoredSettingsValue(SliderType type);
    void SetSettingsValue(CheckBoxType type, int value);
    void SetSettingsValue(SliderType type, float value);
    void SelectCurrentLanguageByName(std::string_view languageName);
    void OnSelectLanguage(bool reloadScene);
    void OnChangeSelectedGameMode(GameMode mode);
    void OnChangeSelectedHintType(HintType type);
    const GameModeData* GetGameModeData(GameMode mode) const;
    /// Takes the remote configuration's default; a mode that the player has chosen still wins.
    void DefaultGameModeInitialize(int gameMode);
    void DeletePrefs();

    /// MENU outside the maps.
    static GameScene CurrentScene();
    static int GetSceneID(GameScene scene);
    /// BARRIO for anything but a later map.
    static GameScene GetScene(int sceneID);

    /// Starts a new run.
    void LoadGameScene(float fadeOutDuration);
    void OnChangeGameplayScene(int gameplayScene, float fadeOutTime);
    int currentLifes() const { return totalLifeAmount - extraLifeUsedAmount; }
    void OnPlayerCatched() { playerCatched = true; }
    void OnGameOver() { gameover = true; }
    void OnCompleteGame();
    void OnStartTutorial();
    void OnFinishTutorial();
    void OnFinishSceneTutorial();

    // The scene loader's reports.
    void OnMenuSceneFinished() {}
    void OnGameplaySceneFinished();
    void OnGameplaySceneLoaded();
    Task<> OnMenuSceneLoaded();

    void OpenRateURL();
    void OnClickChapterTwo();
    void OnEndMusicMenu();

    bool logEnabled = false;
    std::vector<GameModeData> gameModes;
    GameMode defaultGameMode = GameMode::NORMAL;

    bool tutorialEnabled = true;
    bool bloodEnabled = true;
    bool lightEffectsEnabled = false;
    int selectedGraphics = 0;
    int selectedLanguage = 1;  ///< From 1, in the order of Language.
    float sensibility = 0;
    float interfaceTransparency = 0;
    float joystick_size = 0;  ///< A share of the stick's authored size.
    float musicVolume = 0;
    float soundVolume = 0;
    GameMode selectedGameMode = GameMode::NORMAL;
    HintType selectedHintType = HintType::PUZLE;

    bool gameover = false;
    bool playerCatched = false;  ///< Until the next map has loaded.
    bool gameCompleted = false;
    bool gameStarted = false;
    bool travelling = false;
    int extraLifeUsedAmount = 0;
    int totalLifeAmount = 2;

private:
    void OnCreate() override;
    void OnStart() override;
    void Initialize();
    void Apply(CheckBoxType type, int value);
    void Apply(SliderType type, float value);
    GameMode StoredGameMode() const;

    bool initialized = false;
    bool defaultGameModeInitialized = false;
    Ref<ICampaignManager> campaignManager;
};

/// Only groups the remote configuration's hooks in a scene.
class RemoteConfigParent : public Component {};

}  // namespace Game
