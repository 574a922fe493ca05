#include "game/maps/gameplay_controller_parque.h"
#include "game/world/machines.h"
#include "game/world/puzle_actions.h"
#include "game/world/use_puzle_item_action.h"
#include "pilot/chain.h"

namespace Pilot {
namespace {

using enum PuzleName;
constexpr GameScene park = GameScene::PARQUE;

void OpenJacket(Player& player) {
    player.Travel(park);
    player.Wait(0.5f);
    UsePuzleAction& jacket = ActionFor<UsePuzleAction>(OPEN_CHAQUETA);
    // The guard leaves it at one of three places each night, which a player has to go round.
    if (player.fair) player.SearchFor(jacket.object(), StartSpots(PuzleItemName::LLAVE_GUARDA), "the guard's jacket");
    player.Use(jacket);
    player.Wait(0.6f);
}

void StartCrane(Player& player) {
    player.Travel(park);
    // The pattern is chalked up in the site cabin: go and read it, as a player would.
    const LeverPatternBoard& board = Nearest<LeverPatternBoard>();
    const Vec3 chalk = board.transform().position();
    player.WalkTo(chalk - board.transform().forward() * 1.4f - Axis::up * chalk.y);
    player.LookAt(chalk);
    player.session.Shot("lever pattern");
    const GameplayControllerParque& map = Nearest<GameplayControllerParque>();
    const Ref<LeverBehaviour> levers[] = {map.lever1, map.lever2, map.lever3};
    for (std::size_t i = 0; i < 3; ++i) {
        const bool wanted = board.pulled.at(i)->activeSelf();
        if (levers[i]->activated == wanted) continue;
        player.Use(*levers[i]);
        player.Wait(0.6f);
    }
    player.Use(Nearest<InteractableGruaButton>());
    player.Until("the crane", Completion(ACTIVAR_GRUA), 3);
    player.Wait(1);
}

/// The hatch opens with a push once it is oiled, and stays down for the rest of the run.
void TakePetrolCan(Player& player) {
    player.Travel(park);
    CompuertaBehaviour& hatch = Nearest<CompuertaBehaviour>();
    if (hatch.interactionAvailable) {
        player.Use(hatch);
        player.Until("the hatch to give", [&] { return !hatch.interactionAvailable; }, 3);
        player.Wait(1.5f);
    }
    player.Fetch(PuzleItemName::BIDON_GASOLINA);
}

void PressMachineButton(Player& player) {
    player.Travel(park);
    player.Use(Nearest<GunMachineBehaviour>().useMachineButton->Require<InteractableItemButton>());
    player.Wait(3);
}

}  // namespace

std::vector<ChainLink> JacketLinks() {
    return {{"search the jacket", Completion(OPEN_CHAQUETA), OpenJacket},
            FetchLink("take the guard's key", PuzleItemName::LLAVE_GUARDA)};
}

std::vector<ChainLink> CraneLinks() {
    return {{"start the crane", Completion(ACTIVAR_GRUA), StartCrane},
            UseItemLink("oil the hatch", PuzleItemName::ACEITERA, park, ENGRASAR_PUERTA_TUBERIA),
            {"take the petrol can", Found(PuzleItemName::BIDON_GASOLINA), TakePetrolCan}};
}

std::vector<ChainLink> PaintGunLinks() {
    return {UseItemLink("put the coin in", PuzleItemName::MONEDA, park, USAR_MONEDA_MAQUINA),
            {"press the machine's button", Completion(SACAR_PISTOLA_MAQUINA), PressMachineButton},
            FetchLink("take the paint gun", PuzleItemName::PISTOLA_PINTURA)};
}

}  // namespace Pilot
