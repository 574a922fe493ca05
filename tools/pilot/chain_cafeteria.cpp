/*
 * Supplies the links that are played in the diner, from filling the can to taking the coin. Two
 * things are sent ahead in the van, because links on another map need them. Which card opens the
 * reader changes with the rota, so it is read from the game's toast and not fixed here.
 */
#include "engine/localization/localization.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/world/machines.h"
#include "game/world/puzle_actions.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_puzle_item_action.h"
#include "pilot/chain.h"

namespace Pilot {
namespace {

using enum PuzleName;
constexpr GameScene diner = GameScene::CAFETERIA;

void FillCan(Player& player) {
    player.Fetch(PuzleItemName::BIDON_GASOLINA);
    player.Travel(diner);
    player.UseAndHold(Nearest<GasolineMachineBehaviour>());
}

// The second test keeps the link done after the item has left the van for its purpose. Once
// LOAD_KART is completed, for example, the can is not loaded again, wherever it is.
ChainLink LoadIntoVan(std::string name, PuzleItemName item, PuzleName neededFor) {
    return {std::move(name), [=] { return Item(item).data->insideVan || Completed(neededFor); },
            [item](Player& player) {
                player.Fetch(item);
                player.Stow();
            }};
}

/// Reads the rota on the apron, and gives the card that bears the name which it shows.
PuzleItemName TonightsCard(Player& player) {
    player.Travel(diner);
    player.Use(ActionFor<UsePuzleAction>(READ_TURN_CLOTHES));
    std::optional<PuzleItemName> card;
    player.Until("the rota's toast", [&] {
        // The toast is compared with the translated message for each worker in turn, which works
        // in whatever language the game runs. The worker's name is then looked for in the names of
        // the cards.
        for (const std::string& worker : PuzlesManager::instance->trabajadores) {
            if (Toast() != Localization::Translate("message_nextturn", worker)) continue;
            const auto named = std::ranges::find_if(
                idCards, [&](PuzleItemName id) { return Item(id).localizedName().find(worker) != std::string::npos; });
            if (named != idCards.end()) card = *named;
        }
        return card.has_value();
    });
    return *card;
}

// Nothing keeps the card from the link before, so the rota is read again here. That also serves a
// run that is picked up after the rota was read.
void UseCard(Player& player) {
    player.Fetch(TonightsCard(player));
    player.Travel(diner);
    // A reader without a single stance to use it from is passed over, even if it is the nearest.
    player.Use(
        Nearest<CardReaderPuzleBehaviour>([](const auto& reader) { return !StancesToUse(reader.object()).empty(); }));
}

void SearchBins(Player& player) {
    player.Travel(diner);
    player.PutDown();
    // Ends with the puzzle and not with the last bin. A searched bin is no longer available, so
    // each round moves on to another.
    while (!Completed(PAPELERA_CAFETERIA)) {
        player.UseAndHold(
            Nearest<PapeleraBehaviour>([](const PapeleraBehaviour& bin) { return bin.interactionAvailable; }));
    }
}

void OpenRegister(Player& player) {
    player.Fetch(PuzleItemName::CODIGO_REGISTRADORA);
    player.Travel(diner);
    player.Use(Nearest<CajaRegistradoraBehaviour>());
    player.Wait(1);
}

}  // namespace

std::vector<ChainLink> DinerLinks() {
    return {{"fill the can", Completion(LOAD_COMBUSTIBLE_HOLDER), FillCan},
            LoadIntoVan("load the can", PuzleItemName::BIDON_GASOLINA, LOAD_KART),
            {"read the rota", Completion(READ_TURN_CLOTHES), TonightsCard},
            {"use the card", Completion(USE_CARD), UseCard},
            LoadIntoVan("load the bay's key", PuzleItemName::LLAVE_ALMACEN_CAFETERIA, ABRIR_GARAJE_CAFETERIA),
            {"search the bins", Completion(PAPELERA_CAFETERIA), SearchBins},
            {"open the register", Completion(CAJA_REGISTRADORA), OpenRegister},
            FetchLink("take the coin", PuzleItemName::MONEDA)};
}

}  // namespace Pilot
