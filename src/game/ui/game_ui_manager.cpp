/*
 * Switches the widgets of the HUD to match what the rest of the game reports. Calls arrive as
 * events; those for hiding, driving and the carried item read PlayerController's flags at that
 * moment, so the flags must change before the call. Cut-scenes and the end of a map hide the
 * content as a whole, while Initialize sets the buttons back for the next one. The hold-to-load
 * bar runs by itself, as a routine that either fills up and tells PlayerInteraction or is stopped.
 */
#include "game/ui/game_ui_manager.h"

#include "engine/animation/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/persistence.h"
#include "game/flow/tutorial_controller.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/weapons.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/joystick.h"
#include "game/ui/messages_manager.h"
#include "game/ui/select_map_window_controller.h"

namespace Game {
namespace {

constexpr float loadingSeconds = 6;

void SetShown(bool shown, std::initializer_list<Ref<SceneObject>> widgets) {
    for (const auto& widget : widgets) widget->SetActive(shown);
}

Ref<PuzleItemBehaviour> CarriedItem() {
    // Needs the flag as well as the item: currentItem alone does not count as carried.
    const Ref<PlayerController> player = PlayerController::instance;
    return player && player->carryingItem ? player->currentItem : nullptr;
}

void ShowCarriedItem(bool shown) {
    if (const auto item = CarriedItem()) item->object().SetActive(shown);
}

}  // namespace

void GameUIManager::Describe(Fields& fields) {
    fields.Required("gameUIContent", gameUIContent);
    fields.Required("interfaceGroup", interfaceGroup);
    fields.Required("interactableTxt", interactableTxt);
    fields.Required("interactButton", interactButton);
    fields.Required("interactButtonText", interactButtonText);
    fields.Required("completeInteractButton", completeInteractButton);
    fields.Required("hideButton", hideButton);
    fields.Required("dropButton", dropButton);
    fields.Required("crawlButton", crawlButton);
    fields.Required("shootButton", shootButton);
    fields.Required("rechargeWeaponVideoButton", rechargeWeaponVideoButton);
    fields.Required("leaveCarButton", leaveCarButton);
    fields.Required("skipIntroButton", skipIntroButton);
    fields.Required("pauseButton", pauseButton);
    fields.Required("hintsButton", hintsButton);
    fields.Required("joystick", joystick);
    fields.Required("municionText", municionText);
    fields.Required("ghostTimer", ghostTimer);
    fields.Required("ghostTimerText", ghostTimerText);
    fields.Required("radarUI", radarUI);
    fields.Required("radarName", radarName);
    fields.Required("radarDistanceText", radarDistanceText);
    fields.Required("alertIcon", alertIcon);
    fields.Required("actionLoader", actionLoader);
    fields("interactIcon", interactIcon);
    fields("crawlIcon", crawlIcon);
    fields("hideIcon", hideIcon);
    fields("shootIcon", shootIcon);
    fields("standupSprite", standupSprite);
    fields("no_standupSprite", no_standupSprite);
    fields("hideSprite", hideSprite);
    fields("unhideSprite", unhideSprite);
    fields("shootGunSprite", shootGunSprite);
    fields("shootSlingshotSprite", shootSlingshotSprite);
}

void GameUIManager::OnCreate() {
    // The first HUD stays the shared instance through later scenes; another one created after it
    // does not take over.
    if (!instance) {
        instance = this;
        KeepAcrossScenes(*this);
    }
    if (!interactIcon) interactIcon = interactButton->Require<UiImage>();
    if (!crawlIcon) crawlIcon = crawlButton->Require<UiImage>();
    if (!hideIcon) hideIcon = hideButton->Require<UiImage>();
    if (!shootIcon) shootIcon = shootButton->Require<UiImage>();
}

void GameUIManager::OnStart() {
    // The settings were read before the HUD existed.
    if (!GameManager::instance) return;
    OnUpdateInterface();
    // Reads GameManager unchecked, so it relies on the test above.
    UpdateJoystickSize();
}

void GameUIManager::Initialize() {
    SetShown(false, {dropButton, hideButton, shootButton, rechargeWeaponVideoButton, leaveCarButton, alertIcon,
                     skipIntroButton});
    SetShown(true, {crawlButton, joystick, gameUIContent});
    // The knob's position is the player's input, so one left off centre by the last map would set
    // the player walking.
    if (Joystick::instance) Joystick::instance->Reset();
    // Every map starts with the player on foot and upright, however the last one ended.
    crawlIcon->sprite = standupSprite;
    hideIcon->sprite = hideSprite;
}

void GameUIManager::OnGameplaySceneClosed() {
    HintsWindowController::instance->OnDisableRadar();
    SetShown(false, {gameUIContent, dropButton, hideButton, skipIntroButton});
    // The HUD outlives the scene, so a bar left running would fill up later and report an action
    // from a closed map.
    StopLoadingAction();
    cutSceneEnabled = false;
}

void GameUIManager::OnGamePlayEndByPlayer() {
    HintsWindowController::instance->OnDisableRadar();
    SetShown(false, {gameUIContent, skipIntroButton});
}

void GameUIManager::OnUpdateInterface() {
    if (!GameManager::instance) return;
    // A transparency of 0.3 gives an alpha of 0.7. The hints button gets the same value if it has
    // a group of its own.
    interfaceGroup->alpha = 1 - GameManager::instance->interfaceTransparency;
    if (auto* group = hintsButton->Get<CanvasGroup>()) group->alpha = interfaceGroup->alpha;
}

void GameUIManager::UpdateJoystickSize() {
    // Scaled rather than resized, so that the knob's travel stays inside the pad at every size.
    const float share = GameManager::instance->joystick_size;
    joystick->transform().SetLocalScale({share, share, 1});
}

void GameUIManager::OnSkipIntro() {
    Log::Info("On Skip intro, hide button");
    HideSkipButton();
}

void GameUIManager::OnStartInGameCutscene(bool cutSceneHasOwnCamera) {
    // The flag marks cut-scenes started this way; OnEnterCutscene alone hides the same things
    // without setting it.
    cutSceneEnabled = true;
    OnEnterCutscene(cutSceneHasOwnCamera);
}

void GameUIManager::OnEnterCutscene(bool ownCamera) {
    HideGameUI();
    GamePlayController::instance->UpdateFog(true);
    // The rig goes off whole and comes back in OnExitCinematic, which must be told the same about
    // the camera.
    if (ownCamera) SimpleSmoothMouseLook::instance->object().SetActive(false);
    ShowCarriedItem(false);
    // This also cancels messages that are still waiting out their delay.
    MessagesManager::instance->ForceHideMessage();
}

void GameUIManager::OnExitCinematic(bool cutSceneHasOwnCamera) {
    cutSceneEnabled = false;
    ShowGameUI();
    GamePlayController::instance->UpdateFog(false);
    if (cutSceneHasOwnCamera) SimpleSmoothMouseLook::instance->object().SetActive(true);
    // In the kart the item was put away by UpdateCarUI and must stay so.
    ShowCarriedItem(!PlayerController::instance->onCar);
}

void GameUIManager::SetTimerValue(int minutes, int seconds) {
    // Seconds are padded to two digits: 3 and 7 give 3:07.
    ghostTimerText->SetText(fmt::format("{}:{:02}", minutes, seconds));
}

// The distance keeps its last text until OnUpdateRadar is called.
void GameUIManager::OnEnableRadar(const std::string& name) {
    radarUI->SetActive(true);
    radarName->SetText(name);
}

void GameUIManager::OnUpdateRadar(float distance) {
    radarDistanceText->SetText(fmt::format("{:.1f}m", distance));
}

void GameUIManager::OnUpdateHintsAlert(bool hasAlert) {
    for (const auto& animation : alertIcon->GetAll<TweenAnimation>()) animation->Restart();
    alertIcon->SetActive(hasAlert);
}

void GameUIManager::StartLoadingAction() {
    // A second start while the bar is filling is ignored, so it does not begin anew.
    if (std::exchange(loadingInteraction, true)) return;
    actionLoader->object().SetActive(true);
    SetInteractableText("");
    StartRoutine("LoadAction", LoadAction());
}

Routine GameUIManager::LoadAction() {
    // Game time drives the bar: after 1.5 s it stands at a quarter, and a frame with a delta of 0
    // leaves it where it is.
    for (float timer = 0; timer < loadingSeconds; timer += Time::Delta()) {
        actionLoader->fillAmount = timer / loadingSeconds;
        co_await NextFrame();
    }
    // This leads to StopRoutine for this very routine, so nothing may come after it here.
    ActionLoaded();
}

void GameUIManager::StopLoadingAction() {
    actionLoader->object().SetActive(false);
    loadingInteraction = false;
    StopRoutine("LoadAction");
}

void GameUIManager::ActionLoaded() {
    // The bar is cleared first: StartLoadingAction returns at once while loadingInteraction is
    // set, so the receiver could not start another load otherwise.
    StopLoadingAction();
    PlayerInteraction::instance->OnActionLoaded();
}

void GameUIManager::SetInteractableText(const std::string& text) {
    interactableTxt->SetText(text);
}

void GameUIManager::EnableInteractButton(const std::string& label) {
    interactButton->SetActive(true);
    interactButtonText->SetText(label);
}

void GameUIManager::SetInteractableSprite(const Sprite& sprite) {
    interactIcon->sprite = sprite;
}

void GameUIManager::DisableInteractButton() {
    SetShown(false, {interactButton, completeInteractButton});
}

void GameUIManager::UpdateMunicionLabel(int amount) {
    municionText->SetText(std::to_string(amount));
}

void GameUIManager::SetGunButtonSprite() {
    shootIcon->sprite = shootGunSprite;
}

void GameUIManager::SetSlingShotButtonSprite() {
    shootIcon->sprite = shootSlingshotSprite;
}

void GameUIManager::CheckMunicion() {
    const Ref<PuzleItemBehaviour> item = CarriedItem();
    // With empty hands nothing changes, so buttons already hidden stay hidden.
    if (!item) return;
    dropButton->SetActive(true);
    item->object().SetActive(true);
    // For other items the shoot button stays as it was.
    if (const auto weapon = item.As<WeaponBehaviour>()) weapon->CheckMunicion();
}

void GameUIManager::UpdateStandupSprite() {
    crawlIcon->sprite = PlayerController::instance->standup ? standupSprite : no_standupSprite;
}

void GameUIManager::OnEnterHidingPlace() {
    // Can be called in every physics step that the player spends in a hiding place, so it must
    // bear repeating; this also brings the button back after UpdateCarUI has hidden it.
    hideButton->SetActive(true);
    TutorialController::EndIfAt(TutorialStepName::ON_REACH_FLOOR);
}

void GameUIManager::UpdateHideUI() {
    const bool hidden = PlayerController::instance->isHidden;
    hideIcon->sprite = hidden ? unhideSprite : hideSprite;
    // hideButton is left showing, since it is now the way out and carries the other picture.
    SetShown(!hidden, {joystick, crawlButton});
    if (hidden) {
        SetShown(false, {dropButton, shootButton, rechargeWeaponVideoButton});
    } else {
        CheckMunicion();
    }
}

void GameUIManager::UpdateCarUI() {
    const bool driving = PlayerController::instance->onCar;
    leaveCarButton->SetActive(driving);
    crawlButton->SetActive(!driving);
    if (driving) {
        SetShown(false, {hideButton, dropButton, shootButton, rechargeWeaponVideoButton});
        ShowCarriedItem(false);
    } else {
        // The hide button is not restored here; a hiding place shows it again while the player
        // stands in it.
        CheckMunicion();
    }
}

void GameUIManager::OnShowMapSelectionUI() {
    SelectMapWindowController::instance->ShowWindow();
}

void GameUIManager::OnCloseMapSelectionUI() {
    SelectMapWindowController::instance->CloseWindow();
}

void GameUIManager::OnSelectMap(SceneObject* item) {
    // A click that the window turns down leaves the HUD as it is.
    if (!SelectMapWindowController::instance->ClickedMapItem(item)) return;
    HintsWindowController::instance->OnDisableRadar();
    HideGameUI();
    MessagesManager::instance->ForceHideMessage();
}

}  // namespace Game
