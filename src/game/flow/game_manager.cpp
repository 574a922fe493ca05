/*
 * Holds the settings, the chosen mode and the state of the current run, and passes scene changes
 * on to the other managers. Settings go from the store through StoredSettingsValue to Apply, which
 * sets the field and informs the engine or the interface; SetSettingsValue writes to the store
 * first and then applies. Starting a game resets the run's flags, and the handlers for loaded
 * scenes read them to choose tutorial and music. The object outlives scene changes, while the
 * interface and the mouse look may be absent, so these are tested before use.
 */
#include "game/flow/game_manager.h"

#include "crosspromo/contracts.h"
#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/render/graphics.h"
#include "engine/storage/stored_settings.h"
#include "game/ads/ads_manager.h"
#include "game/flow/app_rating.h"
#include "game/flow/external_links.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/music_manager.h"
#include "game/flow/persistence.h"
#include "game/flow/setting_keys.h"
#include "game/flow/transition_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"
#include "game/world/puzles_manager.h"

namespace Game {
namespace {

constexpr float languageFadeSeconds = 0.5f;
constexpr float menuMusicFadeSeconds = 1;
constexpr float backToMenuPromoDelay = 0.5f;

template <class Value>
struct Setting {
    const char* key;
    Value fallback;
};

// Holds the key and the fallback of each setting in one place for reading and writing. A value
// that is no enumerator, such as 4, gives nullopt, and the callers then return 0 or do nothing.
std::optional<Setting<int>> SettingOf(CheckBoxType type) {
    switch (type) {
        case CheckBoxType::TUTORIAL: return {{SettingKeys::tutorialEnabled, 1}};
        case CheckBoxType::BLOOD: return {{SettingKeys::bloodEnabled, 1}};
        case CheckBoxType::LIGHT_EFFECTS: return {{SettingKeys::lightEffectsEnabled, 0}};
        case CheckBoxType::GRAPHICS_QUALITY: return {{SettingKeys::graphicsQuality, 2}};
        case CheckBoxType::LANGUAGE: return {{SettingKeys::language, 1}};
    }
    return std::nullopt;
}

std::optional<Setting<float>> SettingOf(SliderType type) {
    switch (type) {
        case SliderType::MUSIC: return {{SettingKeys::musicVolume, 0.5f}};
        case SliderType::SOUND: return {{SettingKeys::soundVolume, 0.5f}};
        case SliderType::SENSIBILITY: return {{SettingKeys::sensibility, 15}};
        case SliderType::INTERFACE: return {{SettingKeys::transparency, 0}};
        case SliderType::JOYSTICK: return {{SettingKeys::joystick, 0.75f}};
    }
    return std::nullopt;
}

/// A stored number that is no enumerator would have no button in its window.
template <NamedEnum E>
E StoredEnumerator(const char* key, E fallback) {
    // GameMode ends at EXTREME, which is 3, so a stored 7 gives the fallback.
    return FindEnumerator<E>(StoredSettings::GetInt(key, static_cast<int>(fallback))).value_or(fallback);
}

}  // namespace

void GameModeData::Describe(Fields& fields) {
    fields.Required("mode", mode);
    fields.Required("rules", rules);
}

void GameManager::Describe(Fields& fields) {
    fields("logEnabled", logEnabled);
    fields("gameModes", gameModes);
    fields("defaultGameMode", defaultGameMode);
    fields.Inject(campaignManager);
}

void GameManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
    if (logEnabled) Log::Info("Game Manager inicializado!");
    Initialize();
    // Started from the configuration scene: the logo scene brings the scene loader.
    if (!TransitionManager::instance) Scenes::Load(BuildIndex::logo);
}

void GameManager::OnStart() {
    StoredSettings::SetInt(SettingKeys::recurrentUser, 1);
}

void GameManager::Initialize() {
    // The exchange makes a second call return before it reads or applies anything.
    if (std::exchange(initialized, true)) return;
    // If DefaultGameModeInitialize ran earlier, it has already chosen the mode.
    if (!defaultGameModeInitialized) {
        Log::Info("Set default game mode BEFORE INITIALIZE {0}", NameOf(defaultGameMode));
        selectedGameMode = StoredGameMode();
    }
    selectedHintType = StoredEnumerator(SettingKeys::selectedHintType, HintType::PUZLE);

    using enum CheckBoxType;
    // Called for the effect, not the result: reading a setting this way also applies it.
    for (const auto type : {BLOOD, GRAPHICS_QUALITY, LIGHT_EFFECTS, TUTORIAL, LANGUAGE}) GetSettingsValue(type);
    using enum SliderType;
    // The stick's size too, or it would show its authored size until the settings window is opened.
    for (const auto type : {INTERFACE, MUSIC, SOUND, SENSIBILITY, JOYSTICK}) GetSettingsValue(type);
}

// Reads without applying, so it can be called without touching sound, graphics or language.
int GameManager::StoredSettingsValue(CheckBoxType type) {
    const auto setting = SettingOf(type);
    if (!setting) return 0;
    if (type == CheckBoxType::LANGUAGE && !StoredSettings::HasKey(setting->key)) {
        // The language is kept counted from 1, so the enumerator with value 0 is stored as 1.
        // Without a stored choice the current language is reported, and the fallback in SettingOf
        // is not reached.
        return 1 + static_cast<int>(Localization::CurrentLanguage());
    }
    return StoredSettings::GetInt(setting->key, setting->fallback);
}

float GameManager::StoredSettingsValue(SliderType type) {
    const auto setting = SettingOf(type);
    return setting ? StoredSettings::GetFloat(setting->key, setting->fallback) : 0;
}

int GameManager::GetSettingsValue(CheckBoxType type) {
    if (!SettingOf(type)) return 0;
    // Nothing has been chosen yet, so the current language is only noted in selectedLanguage. It
    // is not stored, and a later start will again go by the language that is current then.
    if (type == CheckBoxType::LANGUAGE && !StoredSettings::HasKey(SettingKeys::language)) {
        SelectCurrentLanguageByName(NameOf(Localization::CurrentLanguage()));
        return selectedLanguage;
    }
    const int value = StoredSettingsValue(type);
    Apply(type, value);
    // Reading sets the language but must not reload the menu, as Initialize comes through here.
    // Only SetSettingsValue asks for the reload.
    if (type == CheckBoxType::LANGUAGE) OnSelectLanguage(false);
    return value;
}

void GameManager::SetSettingsValue(CheckBoxType type, int value) {
    const auto setting = SettingOf(type);
    if (!setting) return;
    // Stored before it is applied, since a new language starts a fade to another scene.
    StoredSettings::SetInt(setting->key, value);
    Apply(type, value);
    if (type == CheckBoxType::LANGUAGE) OnSelectLanguage(true);
}

// Of the switches only 1 means on; 0, 2 or any other stored number means off.
void GameManager::Apply(CheckBoxType type, int value) {
    switch (type) {
        case CheckBoxType::TUTORIAL:
            tutorialEnabled = value == 1;
            // Switched off halfway, it leaves no step to end and clear the step's message.
            if (!tutorialEnabled && MessagesManager::instance) MessagesManager::instance->ClearStandingMessage();
            break;
        case CheckBoxType::BLOOD: bloodEnabled = value == 1; break;
        case CheckBoxType::LIGHT_EFFECTS: lightEffectsEnabled = value == 1; break;
        case CheckBoxType::GRAPHICS_QUALITY: Graphics::SetQuality(selectedGraphics = value); break;
        case CheckBoxType::LANGUAGE: selectedLanguage = value; break;
    }
}

float GameManager::GetSettingsValue(SliderType type) {
    if (!SettingOf(type)) return 0;
    const float value = StoredSettingsValue(type);
    Apply(type, value);
    return value;
}

void GameManager::SetSettingsValue(SliderType type, float value) {
    const auto setting = SettingOf(type);
    if (!setting) return;
    StoredSettings::SetFloat(setting->key, value);
    Apply(type, value);
    // Done after Apply, so that sensibility already holds the new value when the mouse look is
    // told to update.
    if (type == SliderType::SENSIBILITY && SimpleSmoothMouseLook::instance) {
        SimpleSmoothMouseLook::instance->UpdateSensibility();
    }
}

void GameManager::Apply(SliderType type, float value) {
    // There may be no interface at this point, for example while Initialize runs. The value is
    // kept in its field all the same.
    const Ref<GameUIManager> hud = GameUIManager::instance;
    switch (type) {
        case SliderType::MUSIC: Music::SetMasterVolume(musicVolume = value); break;
        case SliderType::SOUND: Audio::SetMasterVolume(soundVolume = value); break;
        case SliderType::SENSIBILITY: sensibility = value; break;
        case SliderType::INTERFACE:
            interfaceTransparency = value;
            if (hud) hud->OnUpdateInterface();
            break;
        case SliderType::JOYSTICK:
            joystick_size = value;
            if (hud) hud->UpdateJoystickSize();
            break;
    }
}

void GameManager::SelectCurrentLanguageByName(std::string_view languageName) {
    // An unknown name falls back to English. The 1 is added because selectedLanguage counts from
    // 1.
    selectedLanguage = 1 + static_cast<int>(FindEnumerator<Language>(languageName).value_or(Language::English));
}

void GameManager::OnSelectLanguage(bool reloadScene) {
    // A selectedLanguage of 3 looks for the enumerator with value 2. Zero, a negative number or
    // one past the last language leaves the localization as it is.
    if (selectedLanguage > 0) {
        if (const auto language = FindEnumerator<Language>(selectedLanguage - 1)) Localization::SetLanguage(*language);
    }
    if (reloadScene) TransitionManager::instance->FadeOut(BuildIndex::menu, languageFadeSeconds);
}

void GameManager::OnChangeSelectedGameMode(GameMode mode) {
    selectedGameMode = mode;
    StoredSettings::SetInt(SettingKeys::selectedGameMode, static_cast<int>(mode));
}

void GameManager::OnChangeSelectedHintType(HintType type) {
    selectedHintType = type;
    StoredSettings::SetInt(SettingKeys::selectedHintType, static_cast<int>(type));
}

// The pointer leads into gameModes, so it must not be kept across a change to that list. It is
// null for a mode that has no entry.
const GameModeData* GameManager::GetGameModeData(GameMode mode) const {
    const auto found = std::ranges::find(gameModes, mode, &GameModeData::mode);
    return found == gameModes.end() ? nullptr : &*found;
}

GameMode GameManager::StoredGameMode() const {
    return StoredEnumerator(SettingKeys::selectedGameMode, defaultGameMode);
}

void GameManager::DefaultGameModeInitialize(int gameMode) {
    Log::Info("Initialize default game mode to {0}", gameMode);
    // The new default is set before the stored mode is read, because it serves as the fallback
    // there. With gameMode 2 and nothing stored the result is HARD; with a stored 1 the player's
    // NORMAL stands. A number that is no mode keeps the default as it was.
    defaultGameMode = FindEnumerator<GameMode>(gameMode).value_or(defaultGameMode);
    selectedGameMode = StoredGameMode();
    defaultGameModeInitialized = true;
}

void GameManager::DeletePrefs() {
    // Clears the store only. The fields of this manager keep the values in use.
    StoredSettings::DeleteAll();
}

GameScene GameManager::CurrentScene() {
    const int index = Scenes::Current().buildIndex;
    // Only indices from the first map to the game over scene are converted; all others read as
    // MENU. The conversion relies on GameScene having the same order as the build indices.
    const bool isMap = index >= BuildIndex::firstMap && index <= BuildIndex::gameOver;
    return isMap ? static_cast<GameScene>(index - BuildIndex::menu) : GameScene::MENU;
}

int GameManager::GetSceneID(GameScene scene) {
    // The inverse of the conversion in CurrentScene. A value outside the enumeration is logged and
    // gives -1, which callers must not load.
    if (scene >= GameScene::MENU && scene <= GameScene::GAMEOVER1) return static_cast<int>(scene) + BuildIndex::menu;
    Log::Error("No se ha encontrado la escena para cargar...");
    return -1;
}

GameScene GameManager::GetScene(int sceneID) {
    // Unlike CurrentScene, this one answers BARRIO for whatever lies outside the later maps, the
    // menu included. The first map needs no case of its own for the same reason.
    const bool isLaterMap = sceneID > BuildIndex::firstMap && sceneID <= BuildIndex::gameOver;
    return isLaterMap ? static_cast<GameScene>(sceneID - BuildIndex::menu) : GameScene::BARRIO;
}

void GameManager::LoadGameScene(float fadeOutDuration) {
    TransitionManager::instance->FadeOut(BuildIndex::firstMap, fadeOutDuration);
    Music::FadeTo(0, menuMusicFadeSeconds, [] {
        // The callback runs when the fade is over, so the instance is tested again then.
        if (instance) instance->OnEndMusicMenu();
    });
    // State of the previous run is cleared here, since this object is kept between games and would
    // carry it into the next.
    extraLifeUsedAmount = 0;
    gameover = playerCatched = gameCompleted = travelling = false;
    gameStarted = true;
}

void GameManager::OnChangeGameplayScene(int gameplayScene, float fadeOutTime) {
    TransitionManager::instance->FadeOut(gameplayScene, fadeOutTime);
}

void GameManager::OnCompleteGame() {
    // From here on OnGameplaySceneLoaded starts neither the tutorial nor the gameplay music, until
    // LoadGameScene clears the flag. The stored 1 outlasts that reset.
    gameCompleted = true;
    StoredSettings::SetInt(SettingKeys::gameCompleted, 1);
}

void GameManager::OnStartTutorial() {
    GamePlayController::instance->OnStartTutorial();
}

void GameManager::OnFinishTutorial() {
    StoredSettings::SetInt(SettingKeys::tutorialCompleted, 1);
    GamePlayController::instance->OnFinishTutorial();
    // Going through SetSettingsValue both stores the switch as off and clears tutorialEnabled, so
    // the scenes loaded next do not start the tutorial again.
    SetSettingsValue(CheckBoxType::TUTORIAL, 0);
}

void GameManager::OnFinishSceneTutorial() {
    GamePlayController::instance->OnFinishSceneTutorial();
}

// The gameplay controller closes the scene before the music manager hears of it.
void GameManager::OnGameplaySceneFinished() {
    GamePlayController::instance->OnCloseGameplayScene();
    MusicManager::instance->OnGamePlaySceneClosed();
}

void GameManager::OnGameplaySceneLoaded() {
    GamePlayController::instance->OnInitializeGameplay();
    // playerCatched is read here and cleared right after, so being caught holds back the tutorial
    // for one load only. Clearing it first would restart the tutorial after a catch.
    if (tutorialEnabled && !gameCompleted && !playerCatched) OnStartTutorial();
    playerCatched = false;
    if (!gameCompleted) MusicManager::instance->OnGamePlaySceneLoaded();
}

Task<> GameManager::OnMenuSceneLoaded() {
    // The resets and the ads belong to a return from a game. Coming from a scene before the first
    // map, the routine goes straight to the music.
    if (TransitionManager::instance->previousScene >= BuildIndex::firstMap) {
        // These managers are asked to reset here so that the progress of the finished game does
        // not show up in the next one.
        TutorialController::instance->ResetData();
        InteractableItemsManager::instance->ResetData();
        HintsWindowController::instance->ResetData();
        PuzlesManager::instance->ResetData();
        AdsManager::instance->OnStopGhostModeAds();
        AdsManager::instance->ShowAd_IV("BACK_TO_MENU");
        // The mouse look may be absent here, while the other managers in this block have to exist.
        if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->object().SetActive(false);

        // The rest of the routine waits too, so after a game the menu music is started at least
        // half a second later than otherwise.
        co_await WaitRealSeconds(backToMenuPromoDelay);
        campaignManager->ShowInterstitial("BACK_TO_MENU");
    }
    MusicManager::instance->OnMenuSceneLoaded();
}

void GameManager::OpenRateURL() {
    AppRating::instance->RateAndReview();
}

void GameManager::OnClickChapterTwo() {
    OpenLink(ExternalLink::nextChapter);
}

// Reached from the end of the fade in LoadGameScene, so the menu music is closed only once it is
// silent.
void GameManager::OnEndMusicMenu() {
    MusicManager::instance->OnSceneMenuClosed();
}

}  // namespace Game
