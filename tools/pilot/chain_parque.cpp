#include "game/maps/gameplay_controller_parque.h"
#include "game/world/machines.h"
#include "game/world/puzle_actions.h"
#include "game/world/puzles_manager.h"
#include "pilot/chain.h"

namespace Pilot {
namespace {

using enum PuzleName;
constexpr GameScene park = GameScene::PARQUE;

void OpenJacket(Player& player) {
    player.Travel(park);
    player.Wait(0.5f);
    player.Use(ActionFor<UsePuzleAction>(OPEN_CHAQUETA));
    player.Wait(0.6f);
}

void StartCrane(Player& player) {
    player.Travel(park);
    const GameplayControllerParque& map = Nearest<GameplayControllerParque>();
    const PuzlesManager& run = *PuzlesManager::instance;
    for (const auto& [lever, wanted] :
         {std::pair(map.lever1, run.lever1), {map.lever2, run.lever2}, {map.lever3, run.lever3}}) {
        if (lever->activated == wanted) continue;
        player.Use(*lever);
        player.Wait(0.6f);
    }
    player.Use(Nearest<InteractableGruaButton>());
    player.Wait(1.2f);
}

void PressMachineButton(Player& player) {
    player.Travel(park);
    player.Use(Nearest<GunMachineBehaviour>().useMachineButton->Require<InteractableItemButton>());
    player.Wait(3);
}

}  // namespace

std::vector<ChainLink> JacketLinks() {
    return {{"search the jacket", Completion(OPEN_CHAQUETA), OpenJacket},
            {"take the guard's key", Found(PuzleItemName::LLAVE_GUARDA),
             [](Player& player) { player.Fetch(PuzleItemName::LLAVE_GUARDA); }}};
}

std::vector<ChainLink> CraneLinks() {
    return {{"start the crane", Completion(ACTIVAR_GRUA), StartCrane},
            {"oil the hatch", Completion(ENGRASAR_PUERTA_TUBERIA),
             [](Player& player) { UseItemOn(player, PuzleItemName::ACEITERA, park, ENGRASAR_PUERTA_TUBERIA); }},
            {"take the petrol can", Found(PuzleItemName::BIDON_GASOLINA),
             [](Player& player) { player.Fetch(PuzleItemName::BIDON_GASOLINA); }}};
}

std::vector<ChainLink> PaintGunLinks() {
    return {{"put the coin in", Completion(USAR_MONEDA_MAQUINA),
             [](Player& player) { UseItemOn(player, PuzleItemName::MONEDA, park, USAR_MONEDA_MAQUINA); }},
            {"press the machine's button", Completion(SACAR_PISTOLA_MAQUINA), PressMachineButton},
            {"take the paint gun", Found(PuzleItemName::PISTOLA_PINTURA),
             [](Player& player) { player.Fetch(PuzleItemName::PISTOLA_PINTURA); }}};
}

}  // namespace Pilot
