/*
 * Turns the warehouse's puzzle steps into changes of the scene. Each step arrives through
 * OnUsePuzleItem or OnMakePuzleAction, which run the base class first and then switch on the
 * puzzle's name. The completeOnInitialize flag separates a step replayed during setup from one
 * made in play: lasting changes are made in both cases, while sounds, messages and noise for the
 * enemy belong to play. The kart is entered through a puzzle step and left through OnLeaveKart.
 */
#include "game/maps/gameplay_controller_almacen.h"

#include "engine/navigation/nav_mesh.h"
#include "engine/physics/vehicle_controller.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/app_rating.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_effects.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/container_behaviour.h"
#include "game/world/kart_controller.h"
#include "game/world/puzle_triggers.h"

namespace Game {
namespace {

constexpr float roofNoiseRadius = 15;

// Moves the door to CLOSED, which leaves it shut but no longer locked. The graphic of the used key
// is optional.
void ShowUnlocked(ContainerBehaviour& door) {
    door.state = ContainerState::CLOSED;
    if (door.keyUsedGraphic) door.keyUsedGraphic->SetActive(true);
}

}  // namespace

void GameplayControllerAlmacen::Describe(Fields& fields) {
    GamePlayController::Describe(fields);
    fields.Required("cable", cable);
    fields.Required("foco", foco);
    fields.Required("trozos_techo_parent", trozos_techo_parent);
    fields.Required("office_door", office_door);
    fields.Required("cafeteria_door", cafeteria_door);
    fields.Required("kartGarageDoor", kartGarageDoor);
    // Both scaffolds fill the same struct, under names that differ by their number; a swapped name
    // would make one puzzle break parts of the other scaffold.
    fields.Required("trozos_andamios_parent1", scaffold1_.pieces);
    fields.Required("andamios_enteros_parent1", scaffold1_.whole);
    fields.Required("andamios1_navmesh", scaffold1_.cut);
    fields.Required("trozos_andamios_parent2", scaffold2_.pieces);
    fields.Required("andamios_enteros_parent2", scaffold2_.whole);
    fields.Required("andamios2_navmesh", scaffold2_.cut);
    fields.Required("car", car);
}

void GameplayControllerAlmacen::OnInitializeGameplay() {
    GamePlayController::OnInitializeGameplay();
    controller->car = car;
}

// The van shows from the end of the entering cut scene until the leaving one begins. The two
// methods mirror each other: it appears before the base class's step and goes after it.
void GameplayControllerAlmacen::AfterEnterCutScene() {
    van_gameplay->SetActive(true);
    GamePlayController::AfterEnterCutScene();
}

void GameplayControllerAlmacen::BeforeLeaveCutScene() {
    GamePlayController::BeforeLeaveCutScene();
    van_gameplay->SetActive(false);
}

void GameplayControllerAlmacen::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnUsePuzleItem(puzleName, completeOnInitialize);
    const bool inPlay = !completeOnInitialize;
    switch (puzleName) {
        case PuzleName::CUT_WIRE:
            cable->SetActive(false);
            // No longer kinematic, the lamp is left to the physics and falls. The roof breaks in a
            // separate step, the CUT_WIRE case of OnMakePuzleAction.
            foco->SetKinematic(false);
            if (inPlay) Audio::PlayAt("cut_wire", cable->transform().position());
            break;
        case PuzleName::GUARD_ROOM_OPEN:
            ShowUnlocked(*office_door);
            if (inPlay) ShowToast("message_guardofficeopen");
            if (inPlay) AppRating::instance->RateAndReview();
            break;
        case PuzleName::LOAD_KART:
            // The kart's fuel is set again in a replay, but the can is emptied in play alone, at
            // the moment it is poured.
            KartController::instance->hasGasoline = true;
            if (inPlay) {
                const auto can = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::BIDON_GASOLINA);
                can.As<CombustibleBehaviour>()->lleno = false;
            }
            break;
        case PuzleName::ABRIR_GARAJE_CAFETERIA:
            ShowUnlocked(*cafeteria_door);
            if (inPlay) ShowToast("cafeteria_garage_opened");
            break;
        default: break;
    }
}

void GameplayControllerAlmacen::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnMakePuzleAction(puzleName, completeOnInitialize);
    const bool inPlay = !completeOnInitialize;
    switch (puzleName) {
        case PuzleName::CUT_WIRE:
            // The roof pieces fall in a replay too, so the hole is there after loading; the sound
            // and the noise that follow are for play.
            LetFall(*trozos_techo_parent);
            // In a replay the lamp has yet to fall, and must not be heard to break the roof again.
            for (const auto& impact : trozos_techo_parent->GetAllBelow<TriggerPuzleAction>()) {
                impact->object().SetActive(false);
            }
            if (!inPlay) break;
            Audio::PlayAt("break_floor", trozos_techo_parent->transform().position());
            VeskBehaviour::ReportNoise(trozos_techo_parent->transform().position(), roofNoiseRadius);
            break;
        case PuzleName::DRIVE_KART:
            // A replay must not put the player back behind the wheel.
            if (inPlay) StartDrivingKart();
            break;
        case PuzleName::BREAK_STRUCTURE1: scaffold1_.Break(); break;
        case PuzleName::BREAK_STRUCTURE2: scaffold2_.Break(); break;
        case PuzleName::PULSAR_BOTON_CON_TIRACHINAS:
            SpringOpen(*kartGarageDoor, completeOnInitialize);
            // Once the button has sprung the door open, the player can no longer work it by hand.
            kartGarageDoor->interactionAvailable = false;
            break;
        default: break;
    }
}

// Swaps the whole scaffold for its pieces and switches off its cut in the navigation mesh, so that
// what is seen and what the navigation knows change together. The pieces are activated before they
// are let fall. It has no play-only part, so a replay and a step in play end alike.
void GameplayControllerAlmacen::Scaffold::Break() const {
    pieces->SetActive(true);
    whole->SetActive(false);
    cut->SetEnabled(false);
    LetFall(*pieces);
}

// Sets onCar first, so the camera, the interface and the kart are switched over with the player
// already marked as driving.
void GameplayControllerAlmacen::StartDrivingKart() {
    controller->onCar = true;
    gameCamera->StartKart();
    GameUIManager::instance->UpdateCarUI();
    KartController::instance->OnStartControlling();
}

void GameplayControllerAlmacen::OnLeaveKart() {
    gameCamera->LeaveKart();
    GameUIManager::instance->UpdateCarUI();
    KartController::instance->OnStopControlling();
}

}  // namespace Game
