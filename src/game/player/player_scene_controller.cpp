/*
 * Chooses where the player starts in a map, puts the sleeping body there, and wakes it a moment
 * later through UpdateController.
 */
#include "game/player/player_scene_controller.h"

#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/maps/gameplay_controller_caseta.h"
#include "game/player/player_controller.h"
#include "game/ui/joystick.h"
#include "game/world/van.h"

namespace Game {

void PlayerSceneController::Describe(Fields& fields) {
    fields("startPosition", startPosition);
    fields("startZone", startZone);
}

void PlayerSceneController::OnCreate() {
    instance = this;
}

const Transform& PlayerSceneController::StartPoint() const {
    // Null in levels of another type, hence the test before playerTrapped is read. Other starts
    // need a van in the level.
    const auto shed = GamePlayController::instance.As<GameplayControllerCaseta>();
    if (GameManager::CurrentScene() == GameScene::BARRIO || (shed && shed->playerTrapped)) {
        return *startPosition;
    }
    return *GamePlayController::instance->van_gameplay->Require<VanSceneBehaviour>().playerStartPosition;
}

void PlayerSceneController::StartPlayerInNewScene() {
    constexpr float wakeSeconds = 0.1f;

    controller = PlayerController::instance;
    const Transform& start = StartPoint();
    // The body sleeps while it is moved. InitializeOnStartScene follows on waking, so it records
    // the new place as the arrival point.
    controller->object().SetActive(false);
    controller->PlaceAt(start.position());
    controller->transform().SetForward(start.forward());
    controller->currentZone = startZone;
    if (Joystick::instance) Joystick::instance->Reset();
    CallLater("UpdateController", wakeSeconds, &PlayerSceneController::UpdateController);
}

void PlayerSceneController::UpdateController() {
    controller->object().SetActive(true);
    controller->InitializeOnStartScene();
}

void PlayerSceneController::PreparePlayerForChangeScene() {
    // Drops a wake-up still pending; otherwise leaving within 0.1 s would switch the player on
    // again after OnFinalize.
    CancelAllCalls();
    PlayerController::instance->OnFinalize();
}

}  // namespace Game
