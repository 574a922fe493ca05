/*
 * Runs the diner's puzzles: the card doors, the cash register's code hidden in a bin, and the
 * register's drawer. Setup prepares the readers, picks the bin with the code and hides the code
 * until it has been found. After that, the puzzle steps arrive through the two overrides, which
 * call the base class first. With completeOnInitialize set they restore the lasting state and
 * leave out sounds, messages and the taking of items.
 */
#include "game/maps/gameplay_controller_cafeteria.h"

#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_effects.h"
#include "game/player/player_controller.h"
#include "game/ui/messages_manager.h"
#include "game/world/container_behaviour.h"
#include "game/world/machines.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_puzle_item_action.h"

namespace Game {
namespace {

constexpr float rotaToastSeconds = 10;

}  // namespace

void GameplayControllerCafeteria::Describe(Fields& fields) {
    GamePlayController::Describe(fields);
    // One row for each entry of cardDoors_, in the order the binding below unpacks it. The loop
    // runs over cardDoors_, so the table must have at least as many rows as that array; i = 1
    // reads card_machine_action_2 to openedStuff_2.
    static constexpr const char* names[3][4] = {
        {"card_machine_action_1", "locked_door_1", "closedStuff_1", "openedStuff_1"},
        {"card_machine_action_2", "locked_door_2", "closedStuff_2", "openedStuff_2"},
        {"card_machine_action_3", "locked_door_3", "closedStuff_3", "openedStuff_3"}};
    for (std::size_t i = 0; i < cardDoors_.size(); ++i) {
        const auto& [reader, door, closedStuff, openedStuff] = names[i];
        fields.Required(reader, cardDoors_[i].reader);
        fields.Required(door, cardDoors_[i].door);
        fields.Required(closedStuff, cardDoors_[i].closedStuff);
        fields.Required(openedStuff, cardDoors_[i].openedStuff);
    }
    fields.Required("papeleras", papeleras);
    fields.Required("drawer", drawer);
}

void GameplayControllerCafeteria::OnInitializeGameplay() {
    // Fetched before the base class runs, so the reference is already set should the base setup
    // call one of the overrides.
    cashRegisterCode = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::CODIGO_REGISTRADORA);
    GamePlayController::OnInitializeGameplay();
    // Once found, the code lies wherever it was left, like any other item.
    if (!PuzlesManager::instance->IsCompleted(PuzleName::PAPELERA_CAFETERIA)) {
        cashRegisterCode->object().SetActive(false);
    }
    // All the readers ask for the same card, the one PuzlesManager names for this run.
    for (const CardDoor& entry : cardDoors_) entry.reader->useItemName = PuzlesManager::instance->GetCardItemById();
    // One bin is drawn at random at each setup, so the code can be in another bin next time.
    Random::Pick(papeleras)->hasCode = true;
}

void GameplayControllerCafeteria::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnUsePuzleItem(puzleName, completeOnInitialize);
    if (puzleName != PuzleName::USE_CARD) return;
    // One use of the card opens up all three doors, whichever reader was used.
    for (const CardDoor& entry : cardDoors_) {
        entry.door->state = ContainerState::CLOSED;
        entry.openedStuff->SetActive(true);
        entry.closedStuff->SetActive(false);
        entry.reader->interactionAvailable = false;
        // Switches off the reader's collider as well as its interaction, so it no longer stands in
        // the way of rays or contacts.
        entry.reader->object().Require<Collider>().SetEnabled(false);
    }
    if (completeOnInitialize) return;
    Audio::PlayAt("grant_access", controller->transform().position());
    ShowToast("message_cardused");
}

void GameplayControllerCafeteria::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnMakePuzleAction(puzleName, completeOnInitialize);
    const bool inPlay = !completeOnInitialize;
    if (puzleName == PuzleName::PAPELERA_CAFETERIA) {
        // All the bins close, not just the one searched, since the code has been found.
        for (const auto& bin : papeleras) bin->interactionAvailable = false;
        // The setup hid the code, so it is shown before it goes into the player's hands. A replay
        // does neither and leaves the item where it is.
        if (inPlay) cashRegisterCode->object().SetActive(true);
        if (inPlay) cashRegisterCode->OnTakeItem();
    } else if (puzleName == PuzleName::CAJA_REGISTRADORA) {
        for (const auto& till : Scenes::FindAll<CajaRegistradoraBehaviour>()) till->interactionAvailable = false;
        // The flag is passed on, so SpringOpen can tell a restored drawer from one opened in play.
        SpringOpen(*drawer, completeOnInitialize);
    } else if (puzleName == PuzleName::READ_TURN_CLOTHES && inPlay) {
        // The message names the worker that idTrabajador points to in trabajadores, and stays for
        // 10 seconds.
        const PuzlesManager& puzles = *PuzlesManager::instance;
        MessagesManager::instance->ShowLocalizedMessageWithReplace(
            "message_nextturn", puzles.trabajadores.at(puzles.idTrabajador), rotaToastSeconds);
    }
}

}  // namespace Game
