#pragma once

#include "game/game.h"

namespace Game {

class PlayerController;
class WayPointsZoneBehaviour;

/// Puts the player into its map, and takes the player out again.
class PlayerSceneController : public Component {
public:
    static inline Ref<PlayerSceneController> instance;

    void Describe(Fields& fields) override;

    void StartPlayerInNewScene();
    void PreparePlayerForChangeScene();

    /// For a player who does not come by van: at home, and locked in the shed.
    Ref<Transform> startPosition;
    Ref<PlayerController> controller;
    Ref<WayPointsZoneBehaviour> startZone;

private:
    void OnCreate() override;
    const Transform& StartPoint() const;
    void UpdateController();
};

}  // namespace Game
