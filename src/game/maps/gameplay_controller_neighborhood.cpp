/*
 * Runs the street map, from the opening at the bedroom window to the ending. OnInitializeGameplay
 * chooses between normal play and the ending, and normal play then advances through the puzzle
 * hooks. The two puzzle hooks call the base class first and take a completeOnInitialize flag: when
 * it is set, the solved state is put in place at once, otherwise sounds, tutorial steps or a
 * cut-scene go with it. Opening, FallMap and Ending are routines that give the view to a timeline
 * and tidy up when it is over.
 */
#include "game/maps/gameplay_controller_neighborhood.h"

#include "engine/animation/timeline_player.h"
#include "engine/animation/tween_animation.h"
#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/render/camera.h"
#include "engine/storage/stored_settings.h"
#include "game/ads/ghost_mode.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/music_manager.h"
#include "game/flow/setting_keys.h"
#include "game/flow/tutorial_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"
#include "game/ui/windows.h"
#include "game/world/use_animation_action.h"
#include "game/world/van.h"

namespace Game {
namespace {

constexpr float windowOpenSeconds = 0.65f;
constexpr float toWindowSeconds = 0.5f;
constexpr float fromWindowSeconds = 0.35f;
constexpr float fallMapDelay = 2;

// The ending's steps, each in seconds after the one before.
constexpr float veskItemsDelay = 32.5f;
constexpr float endWindowDelay = 3;
constexpr float rateButtonDelay = 3;
constexpr float lastButtonsDelay = 2;
// Not a step like those above: it is counted back from the end of the timeline, so that the last
// camera takes over just before the timeline runs out.
constexpr float finalShotLead = 0.05f;

// A camera with a higher depth is drawn over one with a lower depth. The first two values rely on
// the player's camera lying between -1 and 1, and 5 tops them both.
constexpr float behindPlayerDepth = -1;
constexpr float overPlayerDepth = 1;
constexpr float finalShotDepth = 5;

bool TutorialOn() {
    return GameManager::instance->tutorialEnabled;
}

/// Once it hangs in the van there is no item left to show.
void RevealMapItem() {
    const Ref<PuzleItemBehaviour> map = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::MAP);
    if (!InteractableItemsManager::instance->GetPuzleItemData(PuzleItemName::MAP)->isUsed)
        map->object().SetActive(true);
}

}  // namespace

void GameplayControllerNeighborhood::Describe(Fields& fields) {
    GamePlayController::Describe(fields);
    fields.Required("ropeUsed", ropeUsed);
    fields.Required("ropePuzleAction", ropePuzleAction);
    fields.Required("room_window", room_window);
    fields.Required("windowOpenPosition", windowOpenPosition);
    fields("openWindowAnimCurve", openWindowAnimCurve);
    fields.Required("useMapAction", useMapAction);
    fields.Required("jump_window_action", jump_window_action);
    fields.Required("startAnimation", startAnimation);
    fields.Required("startCutSceneCamera", startCutSceneCamera);
    fields.Required("fallMapAnimation", fallMapAnimation);
    fields.Required("gameCompleteAnimation", gameCompleteAnimation);
    fields.Required("veskItems", veskItems);
    fields.Required("colliderVentana", colliderVentana);
    fields.Required("floor_collider", floor_collider);
    fields.Required("finalCamera", finalCamera);
    fields("endingPlaylistName", endingPlaylistName);
    fields.Required("_ghostCutscenes", _ghostCutscenes);
}

// In the ending the base class is not initialised and the van is not turned on, since Ending takes
// over the whole view. In normal play veskItems show from the start if the stored setting is 1.
void GameplayControllerNeighborhood::OnInitializeGameplay() {
    // The game is stored as completed before the ending's map loads: the ending hangs them up itself, in view.
    const bool ending = GameManager::instance->gameCompleted;
    veskItems->SetActive(!ending && StoredSettings::GetInt(SettingKeys::gameCompleted) == 1);
    if (ending) {
        StartRoutine(Ending());
    } else {
        GamePlayController::OnInitializeGameplay();
        van_gameplay->SetActive(true);
    }
    InstantiateGhostCutscene();
}

void GameplayControllerNeighborhood::InstantiateGhostCutscene() {
    // The search comes first so that a second call, or an instance that is already there, does not
    // lead to a duplicate.
    if (!Scenes::Find<GhostCutscenes>(Search::All)) Instantiate(_ghostCutscenes);
}

// Does not go through OnInitializeGameplay, so veskItems keep the state they had until Ending
// shows them.
void GameplayControllerNeighborhood::TestCompleteGame() {
    GameManager::instance->gameCompleted = true;
    StartRoutine(Ending());
}

void GameplayControllerNeighborhood::OnStartTutorial() {
    Log::Info("On Start tutorial!");
    GamePlayController::OnStartTutorial();
    room_window->Require<Collider>().SetEnabled(false);
}

void GameplayControllerNeighborhood::SkipIntro() {
    GamePlayController::SkipIntro();
    // Opening switches this object off when it is done, so a skip that comes later does not touch
    // the timeline.
    if (startAnimation->object().active()) startAnimation->SetTime(startAnimation->duration());
}

void GameplayControllerNeighborhood::OnFinalizeGameplay() {
    controller->object().SetActive(false);
    GamePlayController::OnFinalizeGameplay();
}

// The base version is not called: being caught in this map leads to the first map after the
// capture fade.
void GameplayControllerNeighborhood::OnGetCatchedCustom() {
    GameManager::instance->OnChangeGameplayScene(BuildIndex::firstMap, captureFadeSeconds);
}

void GameplayControllerNeighborhood::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnUsePuzleItem(puzleName, completeOnInitialize);
    // The state changes below happen in both cases. Sounds and tutorial steps belong to the moment
    // of play, and would be wrong when stored progress is put back.
    const bool inPlay = !completeOnInitialize;
    if (puzleName == PuzleName::PLACE_ROPE) {
        ropeUsed->SetActive(true);
        // The rope opens the way out: the collider at the window goes and the jump becomes
        // available, and both are needed in a replay too.
        colliderVentana->SetActive(false);
        jump_window_action->OnMakeItAvailable();
        if (inPlay) Audio::PlayAt("put_rope", jump_window_action->transform());
        if (inPlay) TutorialController::EndIfAt(TutorialStepName::USE_ROPE);
    } else if (puzleName == PuzleName::PLACE_MAP) {
        if (inPlay) Audio::PlayAt("put_map", useMapAction->transform().position());
        if (inPlay) TutorialController::EndIfAt(TutorialStepName::PLACE_MAP);
        useMapAction->SetActive(false);
        van_gameplay->GetBelow<VanBehaviour>(Search::All)->EnableMap();
    }
}

void GameplayControllerNeighborhood::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnMakePuzleAction(puzleName, completeOnInitialize);
    // RestoreOpenWindow shows this action and the rope hides it. When both puzzles are replayed,
    // the window has to come before the rope, or the action would be left showing.
    if (puzleName == PuzleName::PLACE_ROPE) ropePuzleAction->SetActive(false);
    if (puzleName != PuzleName::OPEN_START_ROOM_WINDOW) return;
    if (completeOnInitialize) {
        RestoreOpenWindow();
    } else {
        StartRoutine(Opening());
    }
}

// Puts the window where Opening would leave it, without the animation. Only the local Y is
// replaced, so the window keeps its place in the wall. The map item is revealed here without
// asking whether the tutorial is on.
void GameplayControllerNeighborhood::RestoreOpenWindow() {
    Vec3 position = room_window->transform().localPosition();
    position.y = windowOpenPosition;
    room_window->transform().SetLocalPosition(position);
    room_window->Require<Collider>().SetEnabled(false);
    ropePuzleAction->SetActive(true);
    RevealMapItem();
}

void GameplayControllerNeighborhood::OnTakePuzleItem(PuzleItemBehaviour& item) {
    GamePlayController::OnTakePuzleItem(item);
    if (item.itemName == PuzleItemName::MAP) TutorialController::EndIfAt(TutorialStepName::TAKE_MAP);
    if (item.itemName == PuzleItemName::ROPE) TutorialController::EndIfAt(TutorialStepName::SEARCH_ROPE);
}

void GameplayControllerNeighborhood::OnStartAnimationAction(UseAnimationAction& anim) {
    // The message goes as the climb starts, while the tutorial step is closed in
    // OnEndAnimationAction, once the climb is over.
    if (anim.actionAnimationName == ActionAnimationName::WINDOW_ROPE_TRANSITION && TutorialOn()) {
        MessagesManager::instance->HideMessage();
    }
}

void GameplayControllerNeighborhood::OnEndAnimationAction(UseAnimationAction& anim) {
    if (anim.actionAnimationName == ActionAnimationName::WINDOW_ROPE_TRANSITION) {
        TutorialController::EndIfAt(TutorialStepName::USE_WINDOW_ROPE);
    }
}

// Plays the first opening of the window in four stages: the window slides for 0.65 seconds, the
// player's view glides to the cut-scene camera in 0.5, the timeline plays until its end or a skip,
// and the view glides back in 0.35. The timeline starts with the window, so about 1.15 seconds of
// it have passed when its camera takes over. Control is off throughout and returns only after the
// last glide.
Routine GameplayControllerNeighborhood::Opening() {
    const Ref<GameUIManager> hud = GameUIManager::instance;
    SetPlayerInControl(false);
    MusicManager::instance->OnFadeOutGameplayMusic();
    startAnimation->object().SetActive(true);
    startAnimation->Play();
    // Kept behind the player's view while the window slides and the view glides, and raised to 1
    // at the cut, when both views should match.
    startCutSceneCamera->depth = behindPlayerDepth;
    Audio::PlayAt("open_window", room_window->transform());
    hud->OnStartInGameCutscene(false);
    co_await Tweens::MoveLocalY(room_window->transform(), windowOpenPosition, windowOpenSeconds)
        .Eased(openWindowAnimCurve);

    // The tween below moves the player's camera itself, so its pose has to be saved first. The
    // last glide brings it back to exactly these values.
    const Vec3 eyesPosition = playerCamera->position();
    const Vec3 eyesAngles = playerCamera->euler();
    co_await TweenToTransform(playerCamera, startCutSceneCamera->transform(), toWindowSeconds);

    gameCamera->object().SetActive(false);
    startCutSceneCamera->object().SetActive(true);
    startCutSceneCamera->depth = overPlayerDepth;
    hud->ShowSkipButton();
    co_await Watch(startAnimation, startAnimation->duration());
    // Reads the skip request and clears it in one step, so that it cannot carry over to a later
    // scene.
    if (std::exchange(skipIntro, false)) {
        startAnimation->SetTime(startAnimation->duration());
        // Setting the time alone does not pose the objects. The end pose is applied and given one
        // frame before the timeline's object is switched off.
        startAnimation->Evaluate();
        co_await NextFrame();
    }

    startAnimation->object().SetActive(false);
    hud->HideSkipButton();
    hud->OnExitCinematic(true);
    co_await TweenToTransform(playerCamera, eyesPosition, eyesAngles, fromWindowSeconds);

    SetPlayerInControl(true);
    Log::Info("Devolver el control al jugador");
    ropePuzleAction->SetActive(true);
    MusicManager::instance->OnFadeInGameplayMusic();
    TutorialController::EndIfAt(TutorialStepName::OPEN_WINDOW);
    // With the tutorial on, the map item is not revealed at this point.
    if (!TutorialOn()) RevealMapItem();
}

void GameplayControllerNeighborhood::PlayFallMapAnimation() {
    StartRoutine(FallMap());
}

// Waits two seconds with the cut-scene interface already up, then plays the fall for its full
// length. The HIDE step is closed only after the timeline's object is off again.
Routine GameplayControllerNeighborhood::FallMap() {
    GameUIManager::instance->OnStartInGameCutscene(false);
    co_await WaitSeconds(fallMapDelay);

    fallMapAnimation->object().SetActive(true);
    fallMapAnimation->Play();
    gameCamera->object().SetActive(false);
    co_await WaitSeconds(fallMapAnimation->duration());

    fallMapAnimation->object().SetActive(false);
    TutorialController::EndIfAt(TutorialStepName::HIDE);
    GameUIManager::instance->OnExitCinematic(true);
}

// Plays the ending against the timeline's clock. The items, the window and the buttons come after
// fixed waits, and the closing shot is tied to the end of the timeline instead.
Routine GameplayControllerNeighborhood::Ending() {
    // TestCompleteGame can start the ending in the middle of play, so the player, Vesk, the mouse
    // look and the van are all switched off here, whatever state they were in.
    PlayerController::instance->object().SetActive(false);
    VeskBehaviour::instance->object().SetActive(false);
    SimpleSmoothMouseLook::instance->object().SetActive(false);
    van_gameplay->SetActive(false);
    gameCompleteAnimation->object().SetActive(true);
    gameCompleteAnimation->Play();
    UpdateFog(true);
    // An empty name leaves the music as it is: nothing is started and nothing is faded in.
    if (!endingPlaylistName.empty()) {
        Music::Start(endingPlaylistName);
        MusicManager::instance->OnFadeInGameplayMusic();
    }
    // Worked out before the first wait, as a moment and not as a length. The steps below take 40.5
    // seconds with the rate button and 37.5 without it, and each wait may overrun by part of a
    // frame.
    const double finalShotTime = Time::Now() + gameCompleteAnimation->duration() - finalShotLead;

    co_await WaitSeconds(veskItemsDelay);
    veskItems->SetActive(true);
    co_await WaitSeconds(endWindowDelay);

    const Ref<CompleteGameWindowController> window = CompleteGameWindowController::instance;
    window->ShowWindow();
    // A player who has already rated gets no rate button, and the three seconds before it are left
    // out as well.
    if (StoredSettings::GetInt(SettingKeys::gameRated) != 1) {
        co_await WaitSeconds(rateButtonDelay);
        for (const auto& animation : window->rateButton->GetAll<TweenAnimation>()) animation->Restart();
        window->rateButton->SetActive(true);
    }
    co_await WaitSeconds(lastButtonsDelay);
    window->backButton->SetActive(true);
    window->hp2Button->SetActive(true);
    // Waits for whatever is left. With a timeline of 60 seconds that is about 19.45 seconds after
    // the rate button, or 22.45 without it. The timeline has to outlast the steps above for this
    // to stay positive.
    co_await WaitSeconds(static_cast<float>(finalShotTime - Time::Now()));

    // Detached before the timeline's object is switched off below, since a camera under that
    // object would go dark with it.
    finalCamera->object().SetParent(nullptr);
    finalCamera->object().SetActive(true);
    finalCamera->depth = finalShotDepth;
    gameCompleteAnimation->object().SetActive(false);
    UpdateFog(false);
}

}  // namespace Game
