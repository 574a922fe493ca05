#pragma once

#include "game/flow/services.h"
#include "game/game.h"

namespace Engine {
class TimelinePlayer;
}

namespace Game {

class PlayerController;
class PuzleItemBehaviour;
class SimpleSmoothMouseLook;
class UseAnimationAction;
struct AnimationActionData;

/// The level controller: it runs one map from its load until it is left, and hears everything that happens in it.
/// Each map's subclass adds what its puzzles bring about.
class GamePlayController : public Component {
public:
    static inline Ref<GamePlayController> instance;

    /// Where the fog of the extreme mode begins and ends in a cut-scene, in metres.
    static constexpr float cutSceneFogStart = 13;
    static constexpr float cutSceneFogEnd = 18;

    void Describe(Fields& fields) override;

    GameplayState gameplayState() const { return gameplayState_; }
    void SetGameplayState(GameplayState state) { gameplayState_ = state; }

    // Coming and going.
    virtual void OnInitializeGameplay();
    void OnStartGame();
    virtual void OnArrivingToNewLocation();
    virtual void BeforeEnterCutScene();
    virtual void AfterEnterCutScene();
    virtual void SkipIntro();
    /// Travels there by van.
    void OnNewLocationSelected(GameScene destination);
    virtual void BeforeLeaveCutScene();
    virtual void AfterLeaveCutScene();
    /// Takes the enemy, the player, the cargo and the items off the map. Every way out runs it once.
    virtual void OnFinalizeGameplay();
    virtual void GameplayEndByPlayer();
    virtual void OnCloseGameplayScene();
    void UpdateFog(bool forCutScene, float start = cutSceneFogStart, float end = cutSceneFogEnd);

    virtual void OnStartTutorial();
    virtual void OnFinishTutorial() {}
    virtual void OnFinishSceneTutorial() {}
    virtual void OnPauseGameplay();
    virtual void OnContinueGameplay();

    virtual void OnShowMapSelection();
    virtual void OnCloseMapSelectionUI();
    virtual void OnSelectMap(SceneObject* item);

    // What the world reports. `completeOnInitialize` marks the silent replay of a puzzle when its map is entered again.
    virtual void OnCompletePuzlesOnStart();
    virtual void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize);
    virtual void OnUsePuzleItem(PuzleItemName itemName);
    virtual void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize);
    virtual void OnDoAnimationAction(UseAnimationAction& anim, const AnimationActionData& data);
    virtual void OnStartAnimationAction(UseAnimationAction&) {}
    virtual void OnEndAnimationAction(UseAnimationAction&) {}
    virtual void OnTakePuzleItem(PuzleItemBehaviour& item);
    virtual void OnDropPuzleItem(PuzleItemBehaviour& item);
    virtual void OnPlayerHide();
    virtual void OnPlayerUnHide();

    // The capture.
    virtual void OnStartGetAttacked();
    virtual Task<> OnGetCatched();
    /// Where a player with an extra life wakes up.
    virtual void OnGetCatchedCustom();
    void OnGameOver();

    // The HUD's buttons.
    void OnClickInteract();
    Task<> OnClickCompleteInteract();
    void OnClickCrawl();
    void OnClickDrop();
    Task<> OnClickRechargeWeapon();
    void ShootTirachinas();
    void OnClickHide();
    void OnClickPauseButton();
    void OnBackToMenuFromPause();

    GameScene scene = GameScene::BARRIO;
    std::string playlistName = "Game";
    Ref<PlayerController> controller;
    Ref<Transform> playerCamera;
    Ref<SimpleSmoothMouseLook> gameCamera;
    Ref<TimelinePlayer> enterAnimation;
    Ref<TimelinePlayer> leaveAnimation;
    float leaveSceneFadeTime = 2;
    Ref<SceneObject> van_gameplay;
    /// The skip button was pressed during this cut-scene.
    bool skipIntro = false;
    bool logEnabled = false;

protected:
    static constexpr float captureFadeSeconds = 1;

    /// The stretch of the arrival's timeline that is played, in seconds.
    struct Stretch {
        float from;
        float until;
    };

    void OnCreate() override;

    virtual Stretch ArrivalStretch() const;
    /// The arrival is about to jump to its final pose.
    virtual void OnArrivalPlayed() {}

    /// Until the timeline stops, reaches that time, or is skipped.
    Routine Watch(Ref<TimelinePlayer> timeline, float until);
    Routine TweenToTransform(Ref<Transform> moved, Ref<Transform> target, float duration);
    Routine TweenToTransform(Ref<Transform> moved, Vec3 position, Vec3 euler, float duration);
    void SetPlayerInControl(bool inControl);

private:
    Routine Arrive();
    Routine Depart(int nextScene);
    Routine DoAnimationAction(Ref<UseAnimationAction> animationAction, AnimationActionData data);
    Routine MakeAnimationTransition(AnimationActionData data);
    void OnFocusChanged(bool focused);
    void Trace(const std::string& line) const;
    Task<bool> WaitForTheVideo();

    GameplayState gameplayState_ = GameplayState::Starting;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    Ref<IAdsManager> adsManager;
    bool waitingForVideo_ = false;
};

}  // namespace Game
