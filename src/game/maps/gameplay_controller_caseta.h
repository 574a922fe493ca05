#pragma once

#include "game/flow/game_play_controller.h"

namespace Engine {
class Camera;
}

namespace Game {

class ContainerBehaviour;

/// Vesk's yard, and the shed in which he locks whoever he catches. Each escape closes that way for the next time.
class GameplayControllerCaseta : public GamePlayController {
public:
    void Describe(Fields& fields) override;

    void OnInitializeGameplay() override;
    void BeforeEnterCutScene() override;
    void AfterEnterCutScene() override;
    void BeforeLeaveCutScene() override;
    using GamePlayController::OnUsePuzleItem;
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) override;

    /// The player starts inside the shed, not at the van.
    bool playerTrapped = false;

private:
    Stretch ArrivalStretch() const override;
    void OnArrivalPlayed() override;
    void SetUpShed();

    Ref<SceneObject> joinCablesAction, cablesSeparados, cablesJuntos;
    Ref<SceneObject> cristalesRotosVentana, cristalEnteroVentana, cristales_detalle;
    Ref<SceneObject> windowJumpAction, breakWindowAction, tablasMaderaVentana;
    Ref<ContainerBehaviour> puerta_caseta;
    Ref<SceneObject> hint_removeNailsPuzle, hint_breakCasetaWindowPuzle, hint_joinCablesPuzle;
    Ref<Camera> secondCutSceneCamera;
};

}  // namespace Game
