/*
 * Runs the tutorial as a fixed line of steps, with currentStepID as the index into them. A step is
 * started here, which applies its effects on the player, the HUD and the map and shows its
 * message, and it is ended from outside through EndIfAt or OnEndStep. Ending takes the message
 * down, applies the end effects and moves the index on. The next step then starts at once if it
 * has autoStart; otherwise GameManager is told that the scene's part is over, and OnStartTutorial
 * has to be called again to go on. Past the last step currentStep() is null, and the start and end
 * calls return without effect.
 */
#include "game/flow/tutorial_controller.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/persistence.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/gameplay_controller_neighborhood.h"
#include "game/player/camera_move_animation.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"

namespace Game {
namespace {

using enum TutorialStepName;

constexpr float passingToastSeconds = 10;
constexpr float farewellDelay = 5;

/// How long after its start a step's message appears.
float MessageDelay(TutorialStepName step) {
    switch (step) {
        case LOOK_AROUND:
        case SEARCH_ROPE:
        case ON_REACH_FLOOR: return 0;
        case USE_ROPE: return 0.5f;
        default: return 1;
    }
}

// The cast is dereferenced unchecked, so the steps that use this must start while the first map's
// controller is the current one.
GameplayControllerNeighborhood& FirstMap() {
    return *GamePlayController::instance.As<GameplayControllerNeighborhood>();
}

void ShowMapItem(bool shown) {
    InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::MAP)->object().SetActive(shown);
}

// Gives back part of what OnStartTutorial took away at step 0: movement, joystick and crawl button
// at SEARCH_ROPE. The rest returns in ApplyEndEffects: the pause button after OPEN_WINDOW, the map
// item after HIDE, the hints button after FIRST_TRAVEL.
void ApplyStartEffects(TutorialStepName step) {
    PlayerController& player = *PlayerController::instance;
    GameUIManager& hud = *GameUIManager::instance;
    switch (step) {
        case OPEN_WINDOW: FirstMap().room_window->Require<Collider>().SetEnabled(true); break;
        case SEARCH_ROPE:
            player.canMove = true;
            hud.joystick->SetActive(true);
            hud.crawlButton->SetActive(true);
            break;
        case GET_OUT_WINDOW: FirstMap().floor_collider->SetActive(true); break;
        case HIDE:
            // Movement stays off past the end of this step, until TAKE_MAP starts.
            player.canMove = false;
            CameraMoveAnimation::instance->SetHiddenTrigger();
            break;
        case TAKE_MAP: player.canMove = true; break;
        case PLACE_MAP:
            for (const auto& zone : Scenes::FindAll<WayPointsZoneEnableVesk>()) zone->veskEnabled = true;
            VeskSceneController::instance->StartVeskInNewScene();
            break;
        default: break;
    }
}

}  // namespace

void TutorialStep::Describe(Fields& fields) {
    fields.Required("stepName", stepName);
    fields("autoStart", autoStart);
    fields.Required("messageKey", messageKey);
    fields("desktopMessageKey", desktopMessageKey);
}

const TextKey& TutorialStep::Message() const {
    return Input::TouchMode() || desktopMessageKey.empty() ? messageKey : desktopMessageKey;
}

bool TutorialController::IsAtStep(TutorialStepName step) {
    // The null test comes first, so the question can be asked where no controller exists.
    if (!instance || !GameManager::instance->tutorialEnabled) return false;
    const TutorialStep* current = instance->currentStep();
    return current && current->stepName == step;
}

// A call for a step that is not current does nothing, whereas OnEndStep would hide the message on
// show and log an error.
void TutorialController::EndIfAt(TutorialStepName step) {
    if (IsAtStep(step)) instance->OnEndStep(step);
}

void TutorialController::Describe(Fields& fields) {
    fields.Required("steps", steps);
}

void TutorialController::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

void TutorialController::OnLateUpdate() {
    // The controls can be swapped while a step's message shows.
    const bool touch = Input::TouchMode();
    // exchange stores the new mode and yields the old one. On the first update there is no old
    // one, so value_or gives the new mode and the method returns; after a change from touch to
    // desktop it compares true with false and goes on.
    if (std::exchange(touchMode_, touch).value_or(touch) == touch) return;
    // All steps are tried, not just the current one: FIRST_TRAVEL's message is shown as that step
    // ends, so it can be up after the index has moved on.
    for (const TutorialStep& step : steps) {
        if (step.desktopMessageKey.empty()) continue;
        const auto& [from, to] = touch ? std::tie(step.desktopMessageKey, step.messageKey)
                                       : std::tie(step.messageKey, step.desktopMessageKey);
        MessagesManager::instance->Reword(from, to);
    }
}

const TutorialStep* TutorialController::currentStep() const {
    return currentStepID < std::ssize(steps) ? &steps[currentStepID] : nullptr;
}

void TutorialController::OnStartTutorial() {
    if (!currentStep()) return;
    // Only the first step takes the controls away. A call in a later map resumes at currentStepID
    // and leaves them as they are.
    if (currentStepID == 0) {
        const GameUIManager& hud = *GameUIManager::instance;
        for (const auto& control : {hud.crawlButton, hud.pauseButton, hud.hintsButton, hud.joystick}) {
            control->SetActive(false);
        }
        PlayerController::instance->canMove = false;
        ShowMapItem(false);
    }
    OnStartStep(currentStep()->stepName);
}

void TutorialController::OnStartStep(TutorialStepName step) {
    if (!currentStep()) return;
    Log::Info("On Start Step {}", NameOf(step));
    ApplyStartEffects(step);
    // This step's message is its farewell, which ApplyEndEffects shows when the step ends.
    if (step == FIRST_TRAVEL) return;
    const float duration = step == PLACE_MAP ? passingToastSeconds : MessagesManager::untilHidden;
    MessagesManager::instance->ShowLocalizedMessage(currentStep()->Message(), duration, MessageDelay(step));
    // Another message, a cut-scene or a capture may take its place for a while; it must not be lost for good.
    MessagesManager::instance->SetStandingMessage(currentStep()->Message(), MessageDelay(step));
}

void TutorialController::OnEndStep(TutorialStepName step) {
    if (!currentStep()) return;
    Log::Info("On End Step {}", NameOf(step));
    MessagesManager::instance->ForceHideMessage();
    // A wrong step leaves before the standing message is cleared, so the step that is still
    // current keeps its own registered.
    if (step != currentStep()->stepName) {
        Log::Error("Ha terminado un paso del tutorial que no tocaba");
        return;
    }
    MessagesManager::instance->ClearStandingMessage();
    steps[currentStepID].completed = true;
    // Comes after the hide above, which would otherwise take away the messages that PLACE_MAP and
    // FIRST_TRAVEL show here.
    ApplyEndEffects(steps[currentStepID]);

    ++currentStepID;
    if (!currentStep()) {
        OnFinishTutorial();
    } else if (currentStep()->autoStart) {
        OnStartStep(currentStep()->stepName);
    } else {
        // The index already points at the waiting step, so IsAtStep is true for it before its
        // start effects have been applied.
        OnFinishSceneTutorial();
    }
}

void TutorialController::ApplyEndEffects(const TutorialStep& step) {
    switch (step.stepName) {
        case OPEN_WINDOW: GameUIManager::instance->pauseButton->SetActive(true); break;
        case ON_REACH_FLOOR: CameraMoveAnimation::instance->SetAnimationState(false); break;
        case HIDE: ShowMapItem(true); break;
        case PLACE_MAP:
            MessagesManager::instance->ShowLocalizedMessage("tutorial_message_11_2", passingToastSeconds);
            break;
        case FIRST_TRAVEL:
            GameUIManager::instance->hintsButton->SetActive(true);
            MessagesManager::instance->ShowLocalizedMessage(step.Message(), passingToastSeconds, farewellDelay);
            break;
        default: break;
    }
}

void TutorialController::OnFinishSceneTutorial() {
    GameManager::instance->OnFinishSceneTutorial();
}

void TutorialController::OnFinishTutorial() {
    GameManager::instance->OnFinishTutorial();
}

void TutorialController::ResetData() {
    for (TutorialStep& step : steps) step.completed = false;
    // Back at 0, the next OnStartTutorial hides the controls and the map item again.
    currentStepID = 0;
    MessagesManager::instance->ClearStandingMessage();
    // An abandoned tutorial leaves these hidden, and the next run may have no tutorial to bring them back.
    GameUIManager::instance->pauseButton->SetActive(true);
    GameUIManager::instance->hintsButton->SetActive(true);
}

}  // namespace Game
