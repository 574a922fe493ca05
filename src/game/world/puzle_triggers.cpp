/*
 * Turns physics contacts into puzzle actions, or into a plain toast at the edge of the map. Each
 * handler first filters the collider by tag, speed or marker, then reports to GamePlayController.
 * What is broken deactivates its own object, while the one-shot triggers share Fire and disable
 * only their collider.
 */
#include "game/world/puzle_triggers.h"

#include "engine/audio/audio.h"
#include "engine/physics/vehicle_controller.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_play_controller.h"
#include "game/world/interactable_item.h"

namespace Game {

void BreakStructurePuzleTrigger::OnTriggerEnter(Collider& other) {
    constexpr float breakingSpeed = 10;  // km/h
    constexpr float crashRadius = 8;

    const auto* kart = other.tag() == "Kart" ? other.object().GetAbove<VehicleController>() : nullptr;
    // Exactly 10 km/h is not enough. The speed is read only on entry, so a kart that speeds up
    // inside must enter again.
    if (!kart || kart->currentSpeed() <= breakingSpeed) return;

    GamePlayController::instance->OnMakePuzleAction(puzleName, true);
    object().SetActive(false);
    Audio::PlayAt("kart_break_wood", transform().position());
    VeskBehaviour::ReportNoise(transform().position(), crashRadius);
}

void BreakWindowPuzleTrigger::OnTriggerEnter(Collider& other) {
    if (other.tag() != "Balon") return;
    GamePlayController::instance->OnMakePuzleAction(puzleName, false);
    object().SetActive(false);
}

void OneShotPuzleTrigger::Fire() {
    // The collider's enabled flag is the memory of having fired. It is cleared before the report,
    // so repeated stay contacts stop here.
    Collider& volume = object().Require<Collider>();
    if (!volume.enabled()) return;
    volume.SetEnabled(false);
    GamePlayController::instance->OnMakePuzleAction(triggerPuzleName, false);
}

void TriggerPressButtonAction::OnTriggerStay(Collider& other) {
    if (other.tag() == "Piedra" || other.tag() == "BolaPintura") Fire();
}

void TriggerPuzleAction::OnTriggerEnter(Collider& other) {
    const auto* marker = other.object().Get<EventTriggerPuzleBehaviour>();
    if (marker && marker->puzle == triggerPuzleName) Fire();
}

void TriggerOutsideScene::OnTriggerEnter(Collider& other) {
    if (other.tag() == "Player") ShowToast("message_locationlimits_info");
}

}  // namespace Game
