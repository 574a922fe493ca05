/*
 * Declares the diner's controller, with three card doors that are locked and unlocked together.
 */
#pragma once

#include <array>

#include "game/flow/game_play_controller.h"

namespace Game {

class ContainerBehaviour;
class PapeleraBehaviour;
class UsePuzleItemAction;

/// The diner: the card doors, the bins and the register.
class GameplayControllerCafeteria : public GamePlayController {
public:
    void Describe(Fields& fields) override;

    void OnInitializeGameplay() override;
    using GamePlayController::OnUsePuzleItem;
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) override;

    std::vector<Ref<PapeleraBehaviour>> papeleras;
    // Set during initialization, before the base class's own setup; the bin puzzle relies on it.
    Ref<PuzleItemBehaviour> cashRegisterCode;

private:
    // A reader, its door, and the objects shown before and after the card is used. Just one of
    // closedStuff and openedStuff is active once it has been.
    struct CardDoor {
        Ref<UsePuzleItemAction> reader;
        Ref<ContainerBehaviour> door;
        Ref<SceneObject> closedStuff, openedStuff;
    };

    std::array<CardDoor, 3> cardDoors_;
    Ref<ContainerBehaviour> drawer;
};

}  // namespace Game
