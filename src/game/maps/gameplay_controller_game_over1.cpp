/*
 * Swaps the gameplay camera for a timeline, keeps fog on while the timeline plays, and then opens
 * the game-over window.
 */
#include "game/maps/gameplay_controller_game_over1.h"

#include "engine/animation/timeline_player.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/windows.h"

namespace Game {
namespace {

constexpr float fogStart = 20;
constexpr float fogEnd = 30;

}  // namespace

void GameplayControllerGameOver1::Describe(Fields& fields) {
    GamePlayController::Describe(fields);
    fields.Required("gameOverCutScene", gameOverCutScene);
}

Routine GameplayControllerGameOver1::PlayGameOver() {
    // It still looks at where the child was caught, in another map.
    if (gameCamera) gameCamera->object().SetActive(false);
    gameOverCutScene->object().SetActive(true);
    gameOverCutScene->Play();
    UpdateFog(true, fogStart, fogEnd);
    // The wait is taken from the timeline's own length, so a longer or shorter cut-scene needs no
    // change here.
    co_await WaitSeconds(gameOverCutScene->duration());
    UpdateFog(false);
    GameOverWindowController::instance->ShowWindow();
}

}  // namespace Game
