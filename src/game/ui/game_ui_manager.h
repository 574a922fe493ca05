/*
 * Gathers the in-game widgets behind calls named for what happened. The inline ones switch a
 * single widget; the others also set texts and pictures, or combine several widgets with the state
 * of the player or the game manager. The references are filled in through Describe and OnCreate
 * completes the icons, so both must come before the first call that uses them.
 */
#pragma once

#include "engine/ui/sprite.h"
#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// The HUD. It never polls: whoever changes something tells it.
class GameUIManager : public Component {
public:
    // Empty until the first HUD is created; after that it stays the same across scenes.
    static inline Ref<GameUIManager> instance;

    void Describe(Fields& fields) override;

    // The standing message of MessagesManager also waits while this content is hidden.
    void HideGameUI() { gameUIContent->SetActive(false); }
    void ShowGameUI() { gameUIContent->SetActive(true); }
    /// As a map starts.
    void Initialize();
    void OnGameplaySceneClosed();
    // Leaves the loading bar and the cut-scene flag as they are, unlike OnGameplaySceneClosed.
    void OnGamePlayEndByPlayer();
    void OnUpdateInterface();
    void UpdateJoystickSize();

    void ShowSkipButton() { skipIntroButton->SetActive(true); }
    void HideSkipButton() { skipIntroButton->SetActive(false); }
    void OnSkipIntro();
    void OnStartInGameCutscene(bool cutSceneHasOwnCamera);
    void OnEnterCutscene(bool ownCamera);
    // Must be given the same value as the call that began the cut-scene, or the look rig stays
    // switched off.
    void OnExitCinematic(bool cutSceneHasOwnCamera);

    void EnableGhostTimer(bool enable) { ghostTimer->SetActive(enable); }
    void SetTimerValue(int minutes, int seconds);
    void OnEnableRadar(const std::string& name);
    // Hides the display only; when a map ends, it is HintsWindowController that is told to disable
    // the radar.
    void OnDisableRadar() { radarUI->SetActive(false); }
    void OnUpdateRadar(float distance);
    void OnUpdateHintsAlert(bool hasAlert);

    /// The hold-to-load bar.
    void StartLoadingAction();
    void StopLoadingAction();
    // Reached when the bar is full; stops it, then tells PlayerInteraction.
    void ActionLoaded();

    void SetInteractableText(const std::string& text);
    void EnableInteractButton(const std::string& label);
    void SetInteractableSprite(const Sprite& sprite);
    void DisableInteractButton();

    void OnShowShootButton() { shootButton->SetActive(true); }
    void OnHideShootButton() { shootButton->SetActive(false); }
    void OnShowRechargeVideoButton() { rechargeWeaponVideoButton->SetActive(true); }
    void OnHideRechargeVideoButton() { rechargeWeaponVideoButton->SetActive(false); }
    void UpdateMunicionLabel(int amount);
    void SetGunButtonSprite();
    void SetSlingShotButtonSprite();
    /// Shows the carried item with its buttons.
    void CheckMunicion();
    void OnTakeItem() { dropButton->SetActive(true); }
    void OnDropItem() { dropButton->SetActive(false); }
    void OnDisableItemAfterUse() { dropButton->SetActive(false); }

    void UpdateStandupSprite();
    void OnEnterHidingPlace();
    void OnLeaveHidingPlace() { hideButton->SetActive(false); }
    // Reads isHidden, so the player's state has to change first.
    void UpdateHideUI();
    // Reads onCar, which has to be up to date as well.
    void UpdateCarUI();

    void OnShowMapSelectionUI();
    void OnCloseMapSelectionUI();
    void OnSelectMap(SceneObject* item);

    Ref<SceneObject> gameUIContent;
    Ref<CanvasGroup> interfaceGroup;
    Ref<Text> interactableTxt;
    Ref<SceneObject> interactButton;
    Ref<Text> interactButtonText;
    Ref<SceneObject> completeInteractButton;
    Ref<SceneObject> hideButton, dropButton, crawlButton, shootButton, rechargeWeaponVideoButton, leaveCarButton;
    Ref<SceneObject> skipIntroButton, pauseButton, hintsButton;
    Ref<SceneObject> joystick;
    Ref<Text> municionText;
    Ref<SceneObject> ghostTimer;
    Ref<Text> ghostTimerText;
    Ref<SceneObject> radarUI;
    Ref<Text> radarName, radarDistanceText;
    Ref<SceneObject> alertIcon;
    Ref<UiImage> actionLoader;

    // Set from StartLoadingAction to StopLoadingAction; while it is set, further starts are
    // ignored.
    bool loadingInteraction = false;
    /// An in-game cut-scene is being shown.
    bool cutSceneEnabled = false;

private:
    void OnCreate() override;
    void OnStart() override;
    // Fills the bar over several frames; StopLoadingAction can end it early by its name.
    Routine LoadAction();

    /// The images whose pictures change; by default each button's own.
    Ref<UiImage> interactIcon, crawlIcon, hideIcon, shootIcon;
    Sprite standupSprite, no_standupSprite;
    Sprite hideSprite, unhideSprite;
    Sprite shootGunSprite, shootSlingshotSprite;
};

}  // namespace Game
