#pragma once

#include "game/game.h"

namespace Game {

/// The warehouse's kart. It is on the object that has the vehicle controller.
class KartController : public Component {
public:
    static inline Ref<KartController> instance;

    void Describe(Fields& fields) override;
    void OnStartControlling();
    void OnStopControlling();

    Ref<Transform> camPosition;
    Ref<Transform> playerPosition;
    /// Shown while it is driven.
    Ref<SceneObject> child;
    bool hasGasoline = false;

private:
    void OnCreate() override { instance = this; }
    Routine MakeEngineNoise();

    RoutineHandle engineNoise_;
};

}  // namespace Game
