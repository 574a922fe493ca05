/*
 * Declares the controller that scripts the street map. Its overrides answer the game flow,
 * puzzles, items and animation actions, and start the private routines, which run over many
 * frames. Both work on the scene references below, which are named to the engine in Describe and
 * have to be set before play begins.
 */
#pragma once

#include "engine/animation/easing.h"
#include "game/flow/game_play_controller.h"

namespace Engine {
class Camera;
}

namespace Game {

/// The child's street: the opening, the tutorial's stage and the ending.
class GameplayControllerNeighborhood : public GamePlayController {
public:
    void Describe(Fields& fields) override;

    void OnInitializeGameplay() override;
    void OnStartTutorial() override;
    void SkipIntro() override;
    void OnFinalizeGameplay() override;
    using GamePlayController::OnUsePuzleItem;
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) override;
    void OnStartAnimationAction(UseAnimationAction& anim) override;
    void OnEndAnimationAction(UseAnimationAction& anim) override;
    void OnTakePuzleItem(PuzleItemBehaviour& item) override;
    void OnGetCatchedCustom() override;

    void PlayFallMapAnimation();
    /// Plays the ending on the spot, for whoever is working on it.
    void TestCompleteGame();
    // Can be called again: it creates nothing if an instance already exists.
    void InstantiateGhostCutscene();

    Ref<SceneObject> ropeUsed;
    Ref<SceneObject> ropePuzleAction;
    Ref<SceneObject> room_window;
    Ref<SceneObject> useMapAction;
    Ref<UseAnimationAction> jump_window_action;
    Ref<SceneObject> veskItems;
    Ref<SceneObject> colliderVentana;
    Ref<SceneObject> floor_collider;

private:
    Routine Opening();
    Routine FallMap();
    Routine Ending();
    void RestoreOpenWindow();

    // A height on the window's local Y axis, relative to its parent. Opening slides to it and
    // RestoreOpenWindow jumps to it.
    float windowOpenPosition = 0;
    Easing openWindowAnimCurve;
    Ref<TimelinePlayer> startAnimation;
    Ref<Camera> startCutSceneCamera;
    Ref<TimelinePlayer> fallMapAnimation;
    Ref<TimelinePlayer> gameCompleteAnimation;
    Ref<Camera> finalCamera;
    // May be empty, in which case the ending does not change the music.
    std::string endingPlaylistName = "Ending";
    ObjectTemplate _ghostCutscenes;
};

}  // namespace Game
