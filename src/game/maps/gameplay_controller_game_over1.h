#pragma once

#include "game/flow/game_play_controller.h"

namespace Game {

/// The pound: one cut-scene, then the game-over window.
class GameplayControllerGameOver1 : public GamePlayController {
public:
    void Describe(Fields& fields) override;
    void InitializeGameOver() { StartRoutine(PlayGameOver()); }

private:
    Routine PlayGameOver();

    Ref<TimelinePlayer> gameOverCutScene;
};

}  // namespace Game
