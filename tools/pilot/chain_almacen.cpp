/*
 * Supplies the links that are played in the warehouse, as one list for the guard's office and one
 * for the kart. The step functions bring the player to the map themselves, so a link can start
 * wherever the one before it ended. They keep no state between them and read the run's progress
 * through Completed and Found.
 */
#include "game/items/weapons.h"
#include "game/player/player_controller.h"
#include "game/world/container_behaviour.h"
#include "game/world/machines.h"
#include "game/world/puzle_triggers.h"
#include "pilot/chain.h"

namespace Pilot {
namespace {

using enum PuzleName;
constexpr GameScene warehouse = GameScene::ALMACEN;

// The door is picked by the key that it takes, so the same steps open the guard's office and the
// diner's bay.
void Unlock(Player& player, PuzleItemName key) {
    player.Fetch(key);
    player.Travel(warehouse);
    player.Use(Nearest<ContainerBehaviour>([key](const ContainerBehaviour& door) { return door.containerKey == key; }));
}

void CutWire(Player& player) {
    UseItemOn(player, PuzleItemName::ALICATES, warehouse, CUT_WIRE);
    player.Wait(3);
}

void ShootButton(Player& player) {
    // Found only tells that the gun was in hand at some time, so its ammunition counts too. It is
    // tested first, and the weapon is looked at only when it holds. Without a loaded gun the
    // choice falls on TIRACHINAS.
    const bool hasGun = Found(PuzleItemName::PISTOLA_PINTURA)() &&
                        Item(PuzleItemName::PISTOLA_PINTURA).object().Require<WeaponBehaviour>().municion > 0;
    player.Fetch(hasGun ? PuzleItemName::PISTOLA_PINTURA : PuzleItemName::TIRACHINAS);
    player.Travel(warehouse);
    const std::vector<Stance> stances = StancesToHit(Nearest<TriggerPressButtonAction>().object(), 2, 16);
    if (stances.empty()) throw Stuck("found no place with a shot at the button");
    // Three tries at most, each from another stance, and fewer if there are fewer stances: two
    // stances give two tries. A hit ends the loop before the next walk.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, stances.size()) && !Completed(PULSAR_BOTON_CON_TIRACHINAS);
         ++i) {
        player.WalkTo(stances[i].feet);
        player.Crouch(false);
        player.ShootAt(stances[i].aim);
        player.Wait(1.5f);
    }
}

void FuelKart(Player& player) {
    player.Fetch(PuzleItemName::BIDON_GASOLINA);
    player.Travel(warehouse);
    player.UseAndHold(Nearest<KartInteractionBehaviour>());
}

bool ScaffoldsAreDown() {
    return Completed(BREAK_STRUCTURE1) && Completed(BREAK_STRUCTURE2);
}

void RamScaffolds(Player& player) {
    player.Travel(warehouse);
    player.Use(Nearest<KartInteractionBehaviour>());
    // Ramming needs the player in the seat, so the drive waits for it.
    player.Until("the kart's seat", [] { return PlayerController::instance->onCar; });
    player.session.Shot("kart");
    for (const PuzleName scaffold : {BREAK_STRUCTURE1, BREAK_STRUCTURE2}) {
        // A run picked up with one scaffold down rams just the other.
        if (Completed(scaffold)) continue;
        const auto& trigger =
            Nearest<BreakStructurePuzleTrigger>([=](const auto& found) { return found.puzleName == scaffold; });
        player.Ram(MiddleOf(trigger.object()), Completion(scaffold));
        player.session.Shot("scaffold");
    }
    player.Wait(3);
    player.hands.Do(Action::leaveKart);
    player.Wait(0.5f);
}

}  // namespace

std::vector<ChainLink> GuardOfficeLinks() {
    return {{"unlock the guard's office", Completion(GUARD_ROOM_OPEN),
             [](Player& player) { Unlock(player, PuzleItemName::LLAVE_GUARDA); }},
            {"cut the wire", Completion(CUT_WIRE), CutWire},
            FetchLink("take the oil can", PuzleItemName::ACEITERA)};
}

std::vector<ChainLink> KartLinks() {
    // The weapon comes along in the van, since the hand is needed for the key.
    const auto unlockBay = [](Player& player) {
        if (PlayerCarries(PuzleItemName::PISTOLA_PINTURA)) player.Stow();
        Unlock(player, PuzleItemName::LLAVE_ALMACEN_CAFETERIA);
    };
    return {{"unlock the diner's bay", Completion(ABRIR_GARAJE_CAFETERIA), unlockBay},
            {"shoot the button", Completion(PULSAR_BOTON_CON_TIRACHINAS), ShootButton},
            {"fuel the kart", Completion(LOAD_KART), FuelKart},
            {"ram the scaffolds", ScaffoldsAreDown, RamScaffolds},
            FetchLink("take the spare keys", PuzleItemName::LLAVES_REPUESTO)};
}

}  // namespace Pilot
