/*
 * Declares the warehouse's controller, which builds on the common gameplay controller and adds its
 * own scene objects and the kart's start and end.
 */
#pragma once

#include "game/flow/game_play_controller.h"

namespace Engine {
class NavMeshCut;
class RigidBody;
class VehicleController;
}  // namespace Engine

namespace Game {

class ContainerBehaviour;

/// The warehouse: the guard's office, the falling lamp, the diner's bay and the kart.
class GameplayControllerAlmacen : public GamePlayController {
public:
    void Describe(Fields& fields) override;

    void OnInitializeGameplay() override;
    void AfterEnterCutScene() override;
    void BeforeLeaveCutScene() override;
    using GamePlayController::OnUsePuzleItem;
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) override;

    void StartDrivingKart();
    void OnLeaveKart();

private:
    // What one breakable scaffold needs: the whole model, the pieces that replace it and its cut
    // in the navigation mesh. Break uses all three, so none may be left unset.
    struct Scaffold {
        void Break() const;

        Ref<SceneObject> pieces, whole;
        Ref<NavMeshCut> cut;
    };

    Ref<SceneObject> cable;
    Ref<RigidBody> foco;
    Ref<SceneObject> trozos_techo_parent;
    Ref<ContainerBehaviour> office_door, cafeteria_door, kartGarageDoor;
    Scaffold scaffold1_, scaffold2_;
    Ref<VehicleController> car;
};

}  // namespace Game
