/*
 * Drives a map through its arrival, play, departure and capture by telling the player, enemy, van,
 * item and UI singletons what to do and in which order. OnInitializeGameplay chooses between a
 * fresh run, the game-over scene and an arrival from another map. Arrivals and departures are
 * routines that play a timeline through Watch, which SkipIntro cuts short by way of the shared
 * skipIntro flag. Leaving cleans up through OnFinalizeGameplay, and gameplayState_ tells
 * OnCloseGameplayScene whether that still has to happen. Captures spend an extra life or end the
 * run, and both outcomes load another scene.
 */
#include "game/flow/game_play_controller.h"

#include "ads/ads_contracts.h"
#include "engine/animation/timeline_player.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/storage/stored_settings.h"
#include "game/ads/ads_manager.h"
#include "game/ads/extra_life.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/flow/app_rating.h"
#include "game/flow/game_manager.h"
#include "game/flow/music_manager.h"
#include "game/flow/setting_keys.h"
#include "game/flow/transition_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/item_holder_behaviour.h"
#include "game/items/weapons.h"
#include "game/liveops/remote_config_manager.h"
#include "game/maps/gameplay_controller_almacen.h"
#include "game/maps/gameplay_controller_game_over1.h"
#include "game/player/camera_move_animation.h"
#include "game/player/player_controller.h"
#include "game/player/player_scene_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"
#include "game/ui/select_map_window_controller.h"
#include "game/world/puzles_manager.h"
#include "game/world/van.h"

namespace Game {
namespace {

constexpr float tutorialStartDelay = 0.5f;
constexpr float veskNearToastSeconds = 8;
// Added to the arrival timeline's duration so that the last evaluation lands beyond its end.
constexpr float pastTheEndSeconds = 0.05f;

// Metres.
constexpr float extremeFogStart = 6;
constexpr float extremeFogEnd = 9;
// Each view distance lies beyond the matching fog end, 15 against 9 in play and 45 against the
// default 18 in cut-scenes, so geometry is clipped only where the fog already hides it.
constexpr float extremeViewDistance = 15;
constexpr float extremeCutSceneViewDistance = 45;
constexpr float clearViewDistance = 300;

std::string MapName() {
    return NameOf(GameManager::CurrentScene());
}

}  // namespace

void GamePlayController::Describe(Fields& fields) {
    fields.Required("scene", scene);
    fields("playlistName", playlistName);
    fields("enterAnimation", enterAnimation);
    fields("leaveAnimation", leaveAnimation);
    fields("leaveSceneFadeTime", leaveSceneFadeTime);
    fields("van_gameplay", van_gameplay);
    fields("logEnabled", logEnabled);
    fields.Inject(adsRVDisplayer);
    fields.Inject(adsManager);
}

void GamePlayController::OnCreate() {
    instance = this;
    Input::FocusChanged().Subscribe(this, &GamePlayController::OnFocusChanged);
}

void GamePlayController::OnInitializeGameplay() {
    controller = PlayerController::instance;
    playerCamera = controller ? controller->mainCam : nullptr;
    gameCamera = SimpleSmoothMouseLook::instance;
    // Has to follow the assignment of controller, through which UpdateFog reaches the camera's far
    // clip.
    UpdateFog(false);

    InteractableItemsManager::Holders holders;
    if (const auto map = ItemHolderSceneController::instance) {
        map->Initialize();
        holders = map->itemHolders;
    }
    // Logo, configuration and menu have indices 0 to 2, so coming from any of them starts a run.
    // Coming from the shed, index 4, continues the current one.
    const bool newRun = TransitionManager::instance->previousScene < BuildIndex::firstMap;
    InteractableItemsManager::instance->Initialize(scene, holders, newRun);

    if (newRun) {
        GameUIManager::instance->Initialize();
        OnStartGame();
    } else if (GameManager::instance->gameover) {
        // The cast is to a reference and throws std::bad_cast for any other controller, so
        // gameover may be set only when the scene loaded next has a GameplayControllerGameOver1. A
        // new run is tested first and never gets here.
        dynamic_cast<GameplayControllerGameOver1&>(*this).InitializeGameOver();
    } else {
        MusicManager::instance->OnStartGameplayMusic();
        OnArrivingToNewLocation();
        OnCompletePuzlesOnStart();
    }
    Trace("OnInitializeGameplay");
}

void GamePlayController::OnStartGame() {
    Log::Info("On Start Game");
    TutorialController::instance->ResetData();
    VanTravelController::instance->OnStartGameplay();
    MusicManager::instance->OnStartGameplayMusic();

    controller->InitializeOnStartGame();
    PlayerSceneController::instance->StartPlayerInNewScene();
    gameCamera->Initialize();
    gameCamera->canLook = true;

    for (const auto name : {PuzleItemName::TIRACHINAS, PuzleItemName::PISTOLA_PINTURA}) {
        if (const auto weapon = InteractableItemsManager::instance->GetPuzleItem(name).As<WeaponBehaviour>()) {
            weapon->Reset();
        }
    }
    PuzlesManager::instance->OnStartGame();

    if (GameManager::instance->selectedGameMode == GameMode::GHOST) {
        AdsManager::instance->OnStartGhostMode();
    } else {
        AdsManager::instance->OnStopGhostModeAds();
    }
    // Replaces the field's default of 2, and currentLifes() subtracts the lives already used from
    // it.
    GameManager::instance->totalLifeAmount = RemoteConfigManager::instance->livesAmount;
}

// start and end count only when forCutScene is set; play uses the fixed 6 and 9 metres. In modes
// other than EXTREME both are ignored, the fog is switched off and the far clip becomes 300.
void GamePlayController::UpdateFog(bool forCutScene, float start, float end) {
    Atmosphere& air = Atmosphere::Current();
    air.fog = GameManager::instance->selectedGameMode == GameMode::EXTREME;
    float viewDistance = clearViewDistance;
    if (air.fog) {
        air.fogStart = forCutScene ? start : extremeFogStart;
        air.fogEnd = forCutScene ? end : extremeFogEnd;
        air.fogColor = air.ambient = Color::black;
        air.sky = false;
        viewDistance = forCutScene ? extremeCutSceneViewDistance : extremeViewDistance;
    }
    if (controller && controller->childCam) controller->childCam->object().Require<Camera>().farClip = viewDistance;
}

void GamePlayController::OnArrivingToNewLocation() {
    StartRoutine(Arrive());
}

// Dereferences enterAnimation, so it may be called only when there is one, as Arrive does. An
// override can play just a part of the timeline.
GamePlayController::Stretch GamePlayController::ArrivalStretch() const {
    return {0, enterAnimation->duration()};
}

// Without an enterAnimation the two cut-scene hooks still run, one straight after the other, so
// the state always passes through Starting to Playing.
Routine GamePlayController::Arrive() {
    BeforeEnterCutScene();
    if (enterAnimation) {
        const Stretch stretch = ArrivalStretch();
        enterAnimation->object().SetActive(true);
        enterAnimation->SetTime(stretch.from);
        enterAnimation->Play();
        co_await Watch(enterAnimation, stretch.until);

        OnArrivalPlayed();
        // Brings everything the timeline moves to its final pose, even after a skip or a shortened
        // stretch. Skipping a 10-second arrival at second 2 still evaluates it at 10.05. The frame
        // awaited afterwards comes before the timeline's object is switched off.
        enterAnimation->SetTime(enterAnimation->duration() + pastTheEndSeconds);
        enterAnimation->Evaluate();
        co_await NextFrame();
        enterAnimation->object().SetActive(false);
    }
    AfterEnterCutScene();
}

// Checks once per frame, and returns without waiting at all if skipIntro is already set. It leaves
// the timeline where it is; the caller decides what follows.
Routine GamePlayController::Watch(Ref<TimelinePlayer> timeline, float until) {
    while (timeline->IsPlaying() && timeline->time() < until && !skipIntro) co_await NextFrame();
}

void GamePlayController::BeforeEnterCutScene() {
    Log::Info("Before enter cut scene - {}", MapName());
    gameCamera->object().SetActive(false);
    gameplayState_ = GameplayState::Starting;
    GameUIManager::instance->ShowSkipButton();
}

void GamePlayController::AfterEnterCutScene() {
    Log::Info("After enter cut scene - {}", MapName());
    gameCamera->object().SetActive(true);
    VeskSceneController::instance->StartVeskInNewScene();
    PlayerSceneController::instance->StartPlayerInNewScene();
    VanTravelController::instance->OnArriveToLocation();
    GameUIManager::instance->Initialize();

    // Cleared here because the departure's Watch reads the same flag and would otherwise end at
    // once.
    skipIntro = false;
    gameCamera->Initialize();
    gameCamera->canLook = true;
    gameplayState_ = GameplayState::Playing;
    TutorialController::EndIfAt(TutorialStepName::FIRST_TRAVEL);
}

// Only raises the flag. The waiting routine sees it at its next check and carries on with its
// normal ending, so a skipped cut-scene goes through the same clean-up as a full one.
void GamePlayController::SkipIntro() {
    GameUIManager::instance->OnSkipIntro();
    skipIntro = true;
}

void GamePlayController::OnNewLocationSelected(GameScene destination) {
    const int nextScene = GameManager::GetSceneID(destination);
    VanTravelController::instance->OnStartTravel();
    StartRoutine(Depart(nextScene));
}

// The scene change starts leaveSceneFadeTime before the timeline ends, so that the fade covers its
// last part: a 10-second timeline with the default fade of 2 is watched up to second 8. A skip
// starts the fade immediately. Without a timeline the change is requested at once and
// AfterLeaveCutScene is not called.
Routine GamePlayController::Depart(int nextScene) {
    BeforeLeaveCutScene();
    if (leaveAnimation) {
        leaveAnimation->object().SetActive(true);
        leaveAnimation->Play();
        co_await Watch(leaveAnimation, leaveAnimation->duration() - leaveSceneFadeTime);
    }
    GameManager::instance->OnChangeGameplayScene(nextScene, leaveSceneFadeTime);
    if (!leaveAnimation) co_return;

    // The next map usually takes this one's place first.
    co_await WaitSeconds(leaveSceneFadeTime);
    leaveAnimation->object().SetActive(false);
    AfterLeaveCutScene();
}

void GamePlayController::BeforeLeaveCutScene() {
    Log::Info("Before leave cut scene - {}", MapName());
    // Ending also keeps OnCloseGameplayScene from finalizing a second time, since that happens
    // right here.
    gameplayState_ = GameplayState::Ending;
    OnFinalizeGameplay();
    GameUIManager::instance->HideGameUI();
    GameUIManager::instance->ShowSkipButton();
    if (VanSceneBehaviour::instance) VanSceneBehaviour::instance->CloseDoorsBeforeLeaving();
    SetPlayerInControl(false);
    gameCamera->object().SetActive(false);
}

void GamePlayController::AfterLeaveCutScene() {
    Log::Info("After leave cut scene - {}", MapName());
    GameUIManager::instance->HideSkipButton();
    skipIntro = false;
}

void GamePlayController::OnFinalizeGameplay() {
    Trace("OnFinalizeGameplay");
    VeskSceneController::instance->PrepareVeskForChangeScene();
    PlayerSceneController::instance->PreparePlayerForChangeScene();
    VanTravelController::instance->OnLeaveLocation();
    InteractableItemsManager::instance->FinishGameplayScene();
}

void GamePlayController::GameplayEndByPlayer() {
    GameUIManager::instance->OnGamePlayEndByPlayer();
    OnFinalizeGameplay();
    MessagesManager::instance->ForceHideMessage();
    // A tutorial that is about to start would put its message over the menu.
    CancelCall("OnStartTutorial");
}

void GamePlayController::OnCloseGameplayScene() {
    // A capture changes scene without passing through BeforeLeaveCutScene or GameplayEndByPlayer,
    // so the map is finalized here. The other two have already done it.
    if (gameplayState_ == GameplayState::GameOver || gameplayState_ == GameplayState::Catched) OnFinalizeGameplay();
    Audio::StopEverything();
    GameUIManager::instance->OnGameplaySceneClosed();
    InteractableItemsManager::instance->OnGameplaySceneClosed();
}

void GamePlayController::OnStartTutorial() {
    // The name is the key by which GameplayEndByPlayer cancels the pending call, so the two
    // strings must stay the same.
    CallLater("OnStartTutorial", tutorialStartDelay, [] { TutorialController::instance->OnStartTutorial(); });
}

void GamePlayController::OnPauseGameplay() {
    Trace("OnPauseGameplay");
    GameplayPauseController::instance->OnPaused(true);
}

void GamePlayController::OnContinueGameplay() {
    Trace("OnContinueGameplay");
    GameplayPauseController::instance->OnContinue();
}

// Losing the focus pauses the game, but regaining it does not resume it; that takes
// OnContinueGameplay.
void GamePlayController::OnFocusChanged(bool focused) {
    // Behind a window that has stopped the game, or behind the fade, the button is not showing.
    const bool covered = Time::Scale() == 0 || Time::IsHeld() || TransitionManager::instance->IsCovering();
    if (!focused && !covered && GameUIManager::instance->pauseButton->active()) OnPauseGameplay();
}

void GamePlayController::SetPlayerInControl(bool inControl) {
    controller->canMove = inControl;
    gameCamera->canLook = inControl;
}

void GamePlayController::OnShowMapSelection() {
    SetPlayerInControl(false);
    GameUIManager::instance->OnShowMapSelectionUI();
}

void GamePlayController::OnCloseMapSelectionUI() {
    SetPlayerInControl(true);
    GameUIManager::instance->OnCloseMapSelectionUI();
}

void GamePlayController::OnSelectMap(SceneObject* item) {
    GameUIManager::instance->OnSelectMap(item);
}

void GamePlayController::OnCompletePuzlesOnStart() {
    // A replay may complete further puzzles, which are not to be replayed in turn.
    std::vector<PuzleName> completed;
    for (const GamePuzle& puzle : PuzlesManager::instance->puzles) {
        // Puzzles completed on other maps are left to the controllers of those maps.
        if (puzle.completed && puzle.scene == GameManager::CurrentScene()) completed.push_back(puzle.puzleName);
    }
    for (const PuzleName name : completed) {
        // Both calls are virtual, so a map's subclass can restore what the puzzle changed. In this
        // class the first only traces, while the second reports the puzzle to PuzlesManager again
        // although it is already completed.
        OnUsePuzleItem(name, true);
        OnMakePuzleAction(name, true);
    }
}

void GamePlayController::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    Trace("On use item in puzle " + NameOf(puzleName));
    // A replay must not use up whatever the player happens to hold now.
    if (completeOnInitialize) return;
    controller->OnUseCurrentItem();
    PuzlesManager::instance->OnCompletePuzle(puzleName);
}

// Translates a key into the puzzle it opens; other items are only traced here. The call goes
// through the virtual overload, so a subclass's handling of that puzzle runs too.
void GamePlayController::OnUsePuzleItem(PuzleItemName itemName) {
    Trace("On use item " + NameOf(itemName));
    if (itemName == PuzleItemName::LLAVE_ALMACEN_CAFETERIA) OnUsePuzleItem(PuzleName::ABRIR_GARAJE_CAFETERIA, false);
    if (itemName == PuzleItemName::LLAVE_GUARDA) OnUsePuzleItem(PuzleName::GUARD_ROOM_OPEN, false);
}

void GamePlayController::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    Trace("On make puzle action " + NameOf(puzleName));
    // On a replay READ_MAP skips this block, so entering a map again opens no selection window and
    // asks for no rating.
    if (puzleName == PuzleName::READ_MAP && !completeOnInitialize) {
        if (controller->knowFollowedByEnemie) {
            MessagesManager::instance->ShowLocalizedMessage("message_vesknear", veskNearToastSeconds);
            // Leaves before OnCompletePuzle, so a map read while the enemy is following does not
            // count as done and can be tried again.
            return;
        }
        if (!StoredSettings::HasKey(SettingKeys::reviewAskedAtMap)) {
            // Stored before the request is made, so later readings of the map skip it whatever the
            // player answers.
            StoredSettings::SetInt(SettingKeys::reviewAskedAtMap, 1);
            AppRating::instance->RateAndReview();
        }
        OnShowMapSelection();
    }
    PuzlesManager::instance->OnCompletePuzle(puzleName);
}

void GamePlayController::OnTakePuzleItem(PuzleItemBehaviour& item) {
    HintsWindowController::instance->OnTakePuzleItem(item.itemName);
}

void GamePlayController::OnDropPuzleItem(PuzleItemBehaviour& item) {
    GameUIManager::instance->OnDropItem();
    HintsWindowController::instance->OnDropItem(item.itemName);
}

// Hiding and coming out make the same call, so UpdateHideUI has to find out for itself which of
// the two applies.
void GamePlayController::OnPlayerHide() {
    GameUIManager::instance->UpdateHideUI();
}

void GamePlayController::OnPlayerUnHide() {
    GameUIManager::instance->UpdateHideUI();
}

void GamePlayController::OnStartGetAttacked() {
    // onCar may be true only on the map run by GameplayControllerAlmacen, because the reference
    // cast throws std::bad_cast on any other.
    if (controller->onCar) dynamic_cast<GameplayControllerAlmacen&>(*this).OnLeaveKart();
    controller->canMove = false;
    controller->DropItem();
    CameraMoveAnimation::instance->SetAnimationState(false);
    Audio::Play("player_scream");
    GameUIManager::instance->HideGameUI();
    MessagesManager::instance->ForceHideMessage();
    SelectMapWindowController::instance->CloseWindow();
}

// The popup is offered only while lives remain. With totalLifeAmount at 2, two captures can be
// survived; at the third currentLifes() is 0 and the run ends without asking. Declining the popup
// ends it as well.
Task<> GamePlayController::OnGetCatched() {
    GameManager& game = *GameManager::instance;
    game.OnPlayerCatched();
    if (game.currentLifes() > 0 && co_await RI_AdsManager::instance->ShowExtraLifePopup()) {
        ++game.extraLifeUsedAmount;
        // Set before the scene change is requested, because OnCloseGameplayScene reads the state
        // to know that the map still needs finalizing.
        gameplayState_ = GameplayState::Catched;
        OnGetCatchedCustom();
    } else {
        // Sets the flag that sends the next scene's OnInitializeGameplay into its game-over
        // branch, so it has to come before the scene is loaded.
        game.OnGameOver();
        gameplayState_ = GameplayState::GameOver;
        OnGameOver();
    }
}

// A map can override this to let the player wake up somewhere other than the shed. The life has
// already been deducted by then.
void GamePlayController::OnGetCatchedCustom() {
    GameManager::instance->OnChangeGameplayScene(BuildIndex::shed, captureFadeSeconds);
}

void GamePlayController::OnGameOver() {
    GameManager::instance->OnChangeGameplayScene(BuildIndex::gameOver, captureFadeSeconds);
}

// Obeys this controller's own logEnabled, not the one in GameManager. Callers build the text even
// when it is off.
void GamePlayController::Trace(const std::string& line) const {
    if (logEnabled) Log::Info("{}", line);
}

}  // namespace Game
