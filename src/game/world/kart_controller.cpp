/*
 * Switches the camera animation, the child object and the player's interaction over when driving
 * starts, and back when it stops; in between, a routine reports engine noise to the enemy.
 */
#include "game/world/kart_controller.h"

#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/player/camera_move_animation.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"

namespace Game {

void KartController::Describe(Fields& fields) {
    fields.Required("camPosition", camPosition);
    fields.Required("playerPosition", playerPosition);
    fields.Required("child", child);
    fields("hasGasoline", hasGasoline);
}

void KartController::OnStartControlling() {
    CameraMoveAnimation::instance->SetAnimationState(false);
    child->SetActive(true);
    engineNoise_ = StartRoutine(MakeEngineNoise());
    PlayerInteraction::instance->canInteract = false;
}

void KartController::OnStopControlling() {
    // The routine has no end of its own, so the noise would go on without this.
    engineNoise_.Stop();
    child->SetActive(false);
    PlayerController::instance->StopCar();
    CameraMoveAnimation::instance->SetAnimationState(true);
    PlayerInteraction::instance->canInteract = true;
}

Routine KartController::MakeEngineNoise() {
    constexpr float engineRadius = 2;

    while (true) {
        // The mode is checked on each round instead of ending the routine, and the position is
        // read afresh so that the noise follows the kart.
        if (GameManager::instance->selectedGameMode != GameMode::GHOST)
            VeskBehaviour::ReportNoise(transform().position(), engineRadius);
        co_await WaitSeconds(1);
    }
}

}  // namespace Game
