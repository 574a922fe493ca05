#include "game/world/puzle_triggers.h"
#include "game/world/use_animation_action.h"
#include "game/world/use_puzle_item_action.h"
#include "pilot/chain.h"

namespace Pilot {
namespace {

using enum PuzleName;

void BreakWindow(Player& player) {
    for (int attempt = 0; attempt < 5 && !Completed(BREAK_CASETA_WINDOW); ++attempt) {
        player.Take(PuzleItemName::BALON_RUGBY);
        const std::vector<Stance> stances = StancesToHit(Nearest<BreakWindowPuzleTrigger>().object(), 1.4f, 2.2f);
        if (stances.empty()) throw Stuck("found no place from which to throw at the window");
        const Stance& stance = stances[attempt % stances.size()];
        player.WalkTo(stance.feet);
        player.Crouch(false);
        player.ThrowAt(stance.aim + Axis::up * 0.15f);
        player.Wait(2);
    }
}

void PullNails(Player& player) {
    player.Take(PuzleItemName::PALANCA);
    while (auto* nail =
               FindNearest<ClavoBehaviour>([](const ClavoBehaviour& nail) { return nail.interactionAvailable; })) {
        player.Use(*nail);
        player.Wait(0.8f);
    }
}

void ClimbOut(Player& player) {
    player.session.Shot("way out");
    // Steps on the shed's floor bring him round to look; Use waits for him to leave the far side of the window.
    player.Use(Nearest<UseAnimationAction>());
    player.Wait(0.5f);
}

}  // namespace

void EscapeShed(Player& player) {
    player.AwaitControl();
    player.session.Shot("shed");
    if (!Completed(JOIN_CABLES)) {
        player.session.Say("escape by the cables");
        UseItemOn(player, PuzleItemName::CINTA_AISLANTE, GameScene::CASETA, JOIN_CABLES);
        player.Wait(1.5f);
    } else if (!Completed(BREAK_CASETA_WINDOW)) {
        player.session.Say("escape by the ball");
        BreakWindow(player);
        ClimbOut(player);
    } else {
        player.session.Say("escape by the crowbar");
        PullNails(player);
        // Out with it: dropped in here it would clatter and bring him round to the window, and the next capture puts
        // it back anyway.
        ClimbOut(player);
    }
}

}  // namespace Pilot
