#pragma once

#include "game/flow/game_play_controller.h"

namespace Engine {
class ModelRenderer;
}

namespace Game {

class CompuertaBehaviour;
class GunMachineBehaviour;
class InteractableGruaButton;
class LeverBehaviour;

/// The park: the guard's jacket, the gun machine, the crane and the hatch.
class GameplayControllerParque : public GamePlayController {
public:
    void Describe(Fields& fields) override;

    void OnInitializeGameplay() override;
    using GamePlayController::OnUsePuzleItem;
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) override;

    /// Starts the crane if the levers stand as this run wants them.
    void CheckLeversPositions();
    void ShowRating();

    /// The jacket of this run.
    Ref<SceneObject> usingChaqueta;
    Ref<LeverBehaviour> lever1, lever2, lever3;

private:
    void SetUpJacket();
    void OnOpenChaqueta();
    void FallGun();
    Routine RunCrane(bool replay);

    /// In each, the first child is the open jacket and the second the closed one.
    std::vector<Ref<SceneObject>> chaquetas;
    Ref<PuzleItemBehaviour> llave_guarda, pistola;
    Ref<CompuertaBehaviour> puerta_tuberia;
    Ref<GunMachineBehaviour> gunMachine;
    Ref<TimelinePlayer> gruaAnimation;
    Ref<SceneObject> tuboCinematica, colisionTuboPlayer;
    Ref<ModelRenderer> tuboParaPasar;
    Ref<InteractableGruaButton> botonGrua;
    std::string eventoCompletarPalancas = "CraneLeversSolved";
    Ref<IZEventProvider> ZEventProvider;
};

}  // namespace Game
