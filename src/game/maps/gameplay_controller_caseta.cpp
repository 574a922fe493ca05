/*
 * Runs the shed, where the way out changes from one capture to the next: first the cables, then
 * the window pane, then the nailed boards. OnInitializeGameplay notes whether the player was
 * caught, lets the base class set up, and then has SetUpShed choose the stage from the completed
 * puzzles. ArrivalStretch picks the part of the arrival to play. Puzzle steps go through the base
 * class first; in a replay they restore objects without sounds or noise.
 */
#include "game/maps/gameplay_controller_caseta.h"

#include "engine/animation/timeline_player.h"
#include "engine/render/camera.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_effects.h"
#include "game/world/container_behaviour.h"
#include "game/world/puzle_actions.h"
#include "game/world/puzles_manager.h"
#include "game/world/van.h"

namespace Game {
namespace {

// The arrival's timeline: the van pulls up, the child is carried in, the door is locked.
constexpr float vanParkedTime = 3.25f;
constexpr float carriedInTime = 5;

constexpr float glassNoiseRadius = 10;

void HideItem(PuzleItemName name) {
    InteractableItemsManager::instance->GetPuzleItem(name)->object().SetActive(false);
}

/// The crowbar can leave through the window, and is needed again at every later capture.
void PutCrowbarBack() {
    PuzleItemData& crowbar = *InteractableItemsManager::instance->GetPuzleItemData(PuzleItemName::PALANCA);
    crowbar.isDirty = crowbar.insideVan = false;
    std::erase_if(VanTravelController::instance->items,
                  [](const VanItem& cargo) { return cargo.itemName == PuzleItemName::PALANCA; });
}

}  // namespace

void GameplayControllerCaseta::Describe(Fields& fields) {
    GamePlayController::Describe(fields);
    fields.Required("joinCablesAction", joinCablesAction);
    fields.Required("cablesSeparados", cablesSeparados);
    fields.Required("cablesJuntos", cablesJuntos);
    fields.Required("cristalesRotosVentana", cristalesRotosVentana);
    fields.Required("cristalEnteroVentana", cristalEnteroVentana);
    fields.Required("cristales_detalle", cristales_detalle);
    fields.Required("windowJumpAction", windowJumpAction);
    fields.Required("breakWindowAction", breakWindowAction);
    fields.Required("tablasMaderaVentana", tablasMaderaVentana);
    fields.Required("puerta_caseta", puerta_caseta);
    fields.Required("hint_removeNailsPuzle", hint_removeNailsPuzle);
    fields.Required("hint_breakCasetaWindowPuzle", hint_breakCasetaWindowPuzle);
    fields.Required("hint_joinCablesPuzle", hint_joinCablesPuzle);
    fields("secondCutSceneCamera", secondCutSceneCamera);
}

void GameplayControllerCaseta::OnInitializeGameplay() {
    // Read before the base class's setup, because ArrivalStretch and OnArrivalPlayed decide by it.
    playerTrapped = GameManager::instance->playerCatched;
    if (playerTrapped) PutCrowbarBack();
    GamePlayController::OnInitializeGameplay();
    // Comes after the base setup so that it has the last word: replaying the broken window
    // switches the jump on, and SetUpShed must switch it off again behind the boards.
    SetUpShed();
}

void GameplayControllerCaseta::SetUpShed() {
    const bool cablesJoined = PuzlesManager::instance->IsCompleted(PuzleName::JOIN_CABLES);
    // A broken window counts only once the cables are joined too. That gives three stages: no
    // cables, cables alone, and both, the last with the window boarded up. Just one of the three
    // hints below is active in each.
    const bool boardedUp = cablesJoined && PuzlesManager::instance->IsCompleted(PuzleName::BREAK_CASETA_WINDOW);

    hint_joinCablesPuzle->SetActive(!cablesJoined);
    hint_breakCasetaWindowPuzle->SetActive(cablesJoined && !boardedUp);
    hint_removeNailsPuzle->SetActive(boardedUp);
    tablasMaderaVentana->SetActive(boardedUp);
    cristales_detalle->SetActive(boardedUp);

    if (boardedUp) {
        // The boards bar the window until the nails are removed in play, which switches the jump
        // back on.
        windowJumpAction->SetActive(false);
        return;
    }
    // Before the boards are up the crowbar is of no use here, so it stays hidden in both earlier
    // stages.
    HideItem(PuzleItemName::PALANCA);
    if (cablesJoined) {
        breakWindowAction->SetActive(true);
    } else {
        joinCablesAction->SetActive(true);
        HideItem(PuzleItemName::BALON_RUGBY);
        // Until he leaves the ball in here, the glass is no way out, and does not say that it would break.
        if (auto* glass = cristalEnteroVentana->Get<InteractableItemMessage>()) {
            glass->messageKey = "message_pane_nothing_to_throw";
        }
    }
}

// Gives the start and end of the timeline to play. A free player sees 0 to 3.25, the van pulling
// up. One caught elsewhere sees it all, and one caught in the shed starts at 5, with the child
// already carried in.
GamePlayController::Stretch GameplayControllerCaseta::ArrivalStretch() const {
    if (!playerTrapped) return {0, vanParkedTime};
    const bool caughtHere = TransitionManager::instance->previousScene == BuildIndex::shed;
    return {caughtHere ? carriedInTime : 0, enterAnimation->duration()};
}

void GameplayControllerCaseta::OnArrivalPlayed() {
    // The final pose is seen from inside the shed, which a free child must not glimpse.
    if (!playerTrapped && secondCutSceneCamera) secondCutSceneCamera->depth = -1;
}

// The van used in play is hidden before the entering cut scene, shown after it and hidden again
// for the leaving one.
void GameplayControllerCaseta::BeforeEnterCutScene() {
    GamePlayController::BeforeEnterCutScene();
    van_gameplay->SetActive(false);
}

void GameplayControllerCaseta::AfterEnterCutScene() {
    van_gameplay->SetActive(true);
    GamePlayController::AfterEnterCutScene();
}

void GameplayControllerCaseta::BeforeLeaveCutScene() {
    GamePlayController::BeforeLeaveCutScene();
    van_gameplay->SetActive(false);
}

void GameplayControllerCaseta::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnUsePuzleItem(puzleName, completeOnInitialize);
    if (puzleName != PuzleName::JOIN_CABLES) return;
    cablesSeparados->SetActive(false);
    cablesJuntos->SetActive(true);
    joinCablesAction->SetActive(false);
    // A replay stops here: the cables stay joined, but the door is not opened again.
    if (completeOnInitialize) return;

    // The door leaves its locked state before Open is called, and then stops taking input so that
    // the player cannot shut it again.
    puerta_caseta->state = ContainerState::CLOSED;
    puerta_caseta->Open();
    puerta_caseta->interactionAvailable = false;
    Audio::PlayAt("use_insulating_tape", cablesSeparados->transform().position());
}

void GameplayControllerCaseta::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnMakePuzleAction(puzleName, completeOnInitialize);
    // In a replay the jump is not switched on, so removed nails do not leave the window open at a
    // later setup.
    if (puzleName == PuzleName::REMOVE_CASETA_WINDOW_NAILS && !completeOnInitialize) windowJumpAction->SetActive(true);
    if (puzleName != PuzleName::BREAK_CASETA_WINDOW) return;

    cristalesRotosVentana->SetActive(true);
    cristalEnteroVentana->SetActive(false);
    cristales_detalle->SetActive(true);
    breakWindowAction->SetActive(false);
    // The broken glass has to be active before it is let fall, and the whole pane is gone by then.
    LetFall(*cristalesRotosVentana);
    windowJumpAction->SetActive(true);
    if (completeOnInitialize) return;

    // The whole pane is inactive by now, but its transform still gives the window's place for the
    // sound and for the noise, which reaches 10 units.
    const Vec3 window = cristalEnteroVentana->transform().position();
    Audio::PlayAt("break_cristal", window);
    VeskBehaviour::ReportNoise(window, glassNoiseRadius);
}

}  // namespace Game
