/*
 * Plays the sawmill map through a scripted player and checks that its chain of puzzles can be
 * finished, that each gate shuts off what lies behind it, and that the map comes back as it was
 * left. The fixture plays named links of the chain in order and hands over the items that come
 * from other maps just before they are needed. Between links the tests build a Reach, which tells
 * where the body can stand and what it can use at that moment. Gates are opened either by playing
 * links or by granting puzzles, and granted puzzles are followed by a new visit before anything is
 * checked.
 */
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_test.h"
#include "game/patrol_check.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/container_behaviour.h"
#include "game/world/kart_controller.h"
#include "game/world/machines.h"
#include "game/world/puzle_triggers.h"
#include "pilot/routes.h"

namespace Testing {
namespace {

using Puzzle = PuzleName;
using Thing = PuzleItemName;

/// Where the body would stand inside each place that a gate shuts.
constexpr Vec3 inOffice{6.75f, 0, -17.75f};
constexpr Vec3 inLeanTo{9.6f, 0, -1.4f};
constexpr Vec3 inBay{21, 0, 0.5f};
constexpr Vec3 inGarage{19.5f, 0, -5};
constexpr Vec3 inFrontRoom{-20, 0, 4.5f};
constexpr Vec3 inBackRoom{-20, 0, 13};

// One reachable spot above height 3 is enough. The yard and rooms probed in these tests lie at
// height 0, so such a spot can only be reached by climbing.
bool OnCatwalk(const Reach& reach) {
    return std::ranges::any_of(reach.places, [](Vec3 feet) { return feet.y > 3; });
}

// The bounds are strict and the height is ignored. The bay's own probe at x 21, z 0.5 passes,
// while the garage's at x 19.5, z -5 fails on z, so a spot in the garage does not count as the
// bay.
bool InBay(Vec3 feet) {
    return feet.x > 17 && feet.x < 25 && feet.z > -3 && feet.z < 4;
}

class Sawmill : public MapTest {
protected:
    void Arrive() { Visit(GameScene::ALMACEN); }

    /// What the chain needs from the other maps, brought along as the chain comes to it.
    void BringWhatIsNeeded() {
        // Runs before each link, so it must not hand over the same key twice: the key is given
        // only while its lock is shut and the player does not hold it already.
        if (!Completed(Puzzle::GUARD_ROOM_OPEN) && !PlayerCarries(Thing::LLAVE_GUARDA)) Give(Thing::LLAVE_GUARDA);
        // With the office open and the oil can not yet found there is nothing to bring. While the
        // office is still shut the code goes on to the next test, which asks for the oil can as
        // well.
        if (Completed(Puzzle::GUARD_ROOM_OPEN) && !Found(Thing::ACEITERA)()) return;
        // The bay key stands for the can too, since both are given together. Once the bay is
        // unlocked the completed puzzle keeps this from running again, even if the key has left
        // the player's hands.
        if (Found(Thing::ACEITERA)() && !Completed(Puzzle::ABRIR_GARAJE_CAFETERIA) &&
            !PlayerCarries(Thing::LLAVE_ALMACEN_CAFETERIA)) {
            Give(Thing::BIDON_GASOLINA);
            // The can is handed over already full, because filling it belongs to another map's
            // chain and fuelling the kart needs the petrol.
            Item(Thing::BIDON_GASOLINA).object().Require<CombustibleBehaviour>().lleno = true;
            Give(Thing::LLAVE_ALMACEN_CAFETERIA);
        }
    }

    // The order matters: the guard's office comes before the kart, and PlayUpTo walks the list
    // from the front. The list is built anew on each call.
    std::vector<ChainLink> Links() {
        std::vector<ChainLink> links = GuardOfficeLinks();
        std::ranges::move(KartLinks(), std::back_inserter(links));
        return links;
    }

    /// Drives through the outer scaffold alone, and gets out.
    void RamTheOuterScaffold() {
        // Needs a kart that can already be driven, so callers play the chain as far as fuelling it
        // first.
        player.Use(Nearest<KartInteractionBehaviour>());
        player.Until("the kart's seat", [] { return PlayerController::instance->onCar; });
        // Both scaffolds carry this kind of trigger, so the outer one is picked by the puzzle it
        // completes.
        const auto& outer = Nearest<BreakStructurePuzleTrigger>(
            [](const auto& ram) { return ram.puzleName == Puzzle::BREAK_STRUCTURE1; });
        player.Ram(MiddleOf(outer.object()), Completion(Puzzle::BREAK_STRUCTURE1));
        player.Wait(3);
        // The child has to be on foot again before the reach is measured or the next link is
        // played.
        player.hands.Do(Action::leaveKart);
        player.Wait(1);
    }

    // Starts from the first link on every call, so a second call with a later name relies on
    // PlayLinks coping with links that are already done. A name that matches no link plays the
    // whole chain.
    void PlayUpTo(std::string_view name) {
        for (const ChainLink& link : Links()) {
            BringWhatIsNeeded();
            // Links go in one at a time, since what must be brought for the next one depends on
            // what this one completed.
            PlayLinks(player, {link});
            if (link.name == name) return;
        }
    }
};

TEST_F(Sawmill, BothVisitsCanBePlayedWithKeysAndByTouch) {
    // Seed 1 plays with keys and seed 2 by touch, so each way of playing also gets its own random
    // run.
    for (const std::uint64_t seed : {1, 2}) {
        SCOPED_TRACE(seed);
        Start(seed, seed == 2);
        Arrive();
        PlayUpTo("take the oil can");
        EXPECT_TRUE(PlayerCarries(Thing::ACEITERA));
        PlayUpTo("take the spare keys");
        EXPECT_TRUE(PlayerCarries(Thing::LLAVES_REPUESTO));
    }
}

TEST_F(Sawmill, AChildCorneredInTheBayGetsOutWithVeskInItsDoorway) {
    Arrive();
    // Taken before anything moves, this is the spot of arrival, and it serves below as the place
    // the child must be able to get back to.
    const Vec3 byTheVan = Feet();
    PlayUpTo("unlock the diner's bay");
    player.WalkTo(inBay);
    // A box stands in for the enemy. With its middle at x 16.4 and a width of 0.8 it fills x 16.0
    // to 16.8, and in z it runs from -0.9 to 1.9, just outside the bay's edge at x 17.
    Instantiate(ObjectTemplate(
        Data::Parse("{name: VeskInTheDoorway, at: [16.4, 1, 0.5], BoxCollider: {size: [0.8, 2, 2.8]}}")));
    player.Step();
    // The reach is measured from where the child stands now, inside the bay, so it includes the
    // van only if some way out avoids the blocked doorway.
    EXPECT_TRUE(Reach().Includes(byTheVan));
}

TEST_F(Sawmill, EachGateHoldsUntilItIsOpened) {
    Arrive();
    // These references are taken once and used after every gate, so the whole test has to stay
    // within a single visit. Loading the map again would replace the objects they point to.
    const SceneObject& pliers = Item(Thing::ALICATES).object();
    const SceneObject& wire = Named("Wire");
    const SceneObject& oilCan = Item(Thing::ACEITERA).object();
    const SceneObject& button = Nearest<TriggerPressButtonAction>().object();
    const SceneObject& kart = Nearest<KartInteractionBehaviour>().object();
    const SceneObject& keys = Item(Thing::LLAVES_REPUESTO).object();

    {
        SCOPED_TRACE("on arrival");
        // Every stage builds its own Reach, because an earlier one still describes the map with
        // the gate shut.
        const Reach reach;
        EXPECT_THAT(reach.leaks, testing::IsEmpty());
        EXPECT_FALSE(reach.Includes(inOffice));
        EXPECT_FALSE(reach.CanUse(pliers));
        // The ladder still lies where it cannot be climbed.
        EXPECT_FALSE(OnCatwalk(reach));
        EXPECT_FALSE(reach.CanUse(wire));
        EXPECT_FALSE(reach.Includes(inLeanTo));
        EXPECT_FALSE(reach.CanUse(oilCan));
        EXPECT_FALSE(reach.Includes(inBay));
        // The button is worked by a shot and not by hand, so the question is whether any reachable
        // place has a line of sight to it.
        EXPECT_THAT(reach.PlacesThatSee(button), testing::IsEmpty());
        EXPECT_FALSE(reach.Includes(inGarage));
        EXPECT_FALSE(reach.CanUse(kart));
        EXPECT_FALSE(reach.Includes(inFrontRoom));
        EXPECT_FALSE(reach.CanUse(keys));
        // Somewhere to hide from him in each part of the yard, and in the hall.
        const auto hidingPlaces = Scenes::FindAll<HiddingPlaceBehaviour>();
        // The count comes first, since the loop below would pass without checking anything if no
        // hiding place were found.
        EXPECT_GE(hidingPlaces.size(), 3);
        for (const Ref<HiddingPlaceBehaviour>& place : hidingPlaces)
            EXPECT_TRUE(reach.Includes(place->enemiePositionToDiscover->position())) << place->object().Path();
    }

    PlayUpTo("unlock the guard's office");
    {
        SCOPED_TRACE("with the office open");
        const Reach reach;
        EXPECT_TRUE(reach.Includes(inOffice));
        EXPECT_TRUE(reach.CanUse(pliers));
        // The office gives up the pliers only. The oil can stays behind the wire that the pliers
        // are for.
        EXPECT_FALSE(reach.CanUse(oilCan));
    }

    PlayUpTo("cut the wire");
    {
        SCOPED_TRACE("with the wire cut");
        const Reach reach;
        EXPECT_TRUE(OnCatwalk(reach));
        EXPECT_TRUE(reach.Includes(inLeanTo));
        EXPECT_TRUE(reach.CanUse(oilCan));
        EXPECT_FALSE(reach.Includes(inBay));
    }

    PlayUpTo("unlock the diner's bay");
    {
        SCOPED_TRACE("with the bay open");
        const Reach reach;
        EXPECT_TRUE(reach.Includes(inBay));
        const std::vector<Vec3> shots = reach.PlacesThatSee(button);
        // This has to be checked as well, because all_of is true for an empty list and would hide
        // a button that nobody can see.
        EXPECT_THAT(shots, testing::Not(testing::IsEmpty()));
        EXPECT_TRUE(std::ranges::all_of(shots, InBay)) << "a shot at the button from outside the bay";
        EXPECT_FALSE(reach.Includes(inGarage));
        EXPECT_FALSE(reach.CanUse(kart));
    }

    PlayUpTo("shoot the button");
    {
        SCOPED_TRACE("with the garage open");
        const Reach reach;
        EXPECT_TRUE(reach.Includes(inGarage));
        EXPECT_TRUE(reach.CanUse(kart));
        // The open garage gives the kart, but the front room still waits for the first scaffold to
        // fall.
        EXPECT_FALSE(reach.Includes(inFrontRoom));
    }

    PlayUpTo("fuel the kart");
    // The chain's own link takes down both scaffolds, so the outer one is rammed by hand here to
    // measure the state in between.
    RamTheOuterScaffold();
    {
        SCOPED_TRACE("with one scaffold down");
        const Reach reach;
        EXPECT_TRUE(reach.Includes(inFrontRoom));
        EXPECT_FALSE(reach.Includes(inBackRoom));
        EXPECT_FALSE(reach.CanUse(keys));
    }

    PlayUpTo("ram the scaffolds");
    {
        SCOPED_TRACE("with both down");
        const Reach reach;
        EXPECT_TRUE(reach.Includes(inBackRoom));
        EXPECT_TRUE(reach.CanUse(keys));
        EXPECT_THAT(reach.leaks, testing::IsEmpty());
    }
}

TEST_F(Sawmill, TheLadderLeadsUpOnlyOnceItStandsAgainstTheGallery) {
    Arrive();
    // Declared before the listener that fills it, so it is destroyed after it and no late log
    // entry can write to a dead vector.
    std::vector<std::string> looseLinks;
    const Log::Listener listener([&](const Log::Entry& entry) {
        if (entry.text.find("off the navigation mesh") != std::string::npos) looseLinks.push_back(entry.text);
    });
    const SceneObject& ladder = Named("Ladder");
    const SceneObject& climb = Named("Ladder/Climb");
    const float start = ladder.transform().position().x;
    player.Use(ladder.Require<MoveStairsAction>());
    // More than 1 along x from its start shows that the ladder is really moving. Only then does
    // the next check say something about the drag and not about the ladder at rest.
    player.Until("the ladder on its way", [&] { return ladder.transform().position().x > start + 1; });
    EXPECT_FALSE(climb.active()) << "climbable while it was dragged";
    // The climb becoming active is the sign of arrival, and the position is compared with the stop
    // only after it.
    player.Until("the ladder at the gallery", [&] { return climb.active(); });
    EXPECT_NEAR(ladder.transform().position().x, Named("LadderStop").transform().position().x, 0.01f);
    EXPECT_TRUE(OnCatwalk(Reach()));
    EXPECT_THAT(looseLinks, testing::IsEmpty());
}

TEST_F(Sawmill, EveryStartPlaceLiesBehindItsGate) {
    // Behind the office door, the wire and the scaffolds.
    const Thing items[] = {Thing::ALICATES, Thing::ACEITERA, Thing::LLAVES_REPUESTO};
    // The start places are written into the records before the map is loaded, as the items are set
    // out during the visit.
    const auto arriveWithAllAt = [this, &items](std::size_t place) {
        for (const Thing thing : items) {
            PuzleItemData& record = *InteractableItemsManager::instance->GetPuzleItemData(thing);
            // The index is held to the last entry, so an item with two places uses its second one
            // again in the round for place 2. Each list needs at least one entry.
            record.sceneLocation = record.locations[std::min(place, record.locations.size() - 1)];
        }
        Arrive();
        // Whatever a replay lets fall comes to rest first.
        player.Wait(3);
    };

    Arrive();
    for (std::size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        arriveWithAllAt(place);
        const Reach shut;
        for (const Thing thing : items) EXPECT_FALSE(shut.CanUse(Item(thing).object())) << NameOf(thing);
    }
    // Granting marks the puzzles as completed without playing them. The gates stand open from the
    // next visit on, which arriveWithAllAt makes in each round.
    for (const Puzzle gate :
         {Puzzle::GUARD_ROOM_OPEN, Puzzle::CUT_WIRE, Puzzle::BREAK_STRUCTURE1, Puzzle::BREAK_STRUCTURE2})
        Grant(gate);
    for (std::size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        arriveWithAllAt(place);
        const Reach open;
        for (const Thing thing : items) EXPECT_TRUE(open.CanUse(Item(thing).object())) << NameOf(thing);
    }
}

TEST_F(Sawmill, EachPuzzleIsFoundAsItWasLeft) {
    // Each check compares the loaded scene with the completed puzzles instead of with fixed
    // values, so the same function serves after every link.
    const auto comeBackToFindItAsItWas = [this] {
        if (PlayerController::instance->onCar) player.hands.Do(Action::leaveKart);
        ComeBack({"cut_wire", "break_floor", "fill_combustible", "drag_wood"});
        const auto state = [](std::string_view door) { return Named(door).Require<ContainerBehaviour>().state; };
        // The two sides must agree both ways: the leaf is locked exactly as long as the puzzle is
        // undone. A door that unlocks too early fails just like one that locks again.
        EXPECT_EQ(state("OfficeDoor/Leaf") != ContainerState::CLOSED_WITH_KEY, Completed(Puzzle::GUARD_ROOM_OPEN));
        EXPECT_EQ(state("BayShutter/Leaf") != ContainerState::CLOSED_WITH_KEY,
                  Completed(Puzzle::ABRIR_GARAJE_CAFETERIA));
        EXPECT_EQ(state("GarageShutter/Leaf") == ContainerState::CLOSED_WITH_KEY,
                  !Completed(Puzzle::PULSAR_BOTON_CON_TIRACHINAS));
        EXPECT_EQ(Named("Wire").active(), !Completed(Puzzle::CUT_WIRE));
        // One puzzle drives both the wire and the lamp. While the wire holds, the lamp's body is
        // kinematic and hangs still; once it is cut, physics lets the lamp fall.
        EXPECT_EQ(Named("HangingLamp").Require<RigidBody>().isKinematic(), !Completed(Puzzle::CUT_WIRE));
        EXPECT_EQ(KartController::instance->hasGasoline, Completed(Puzzle::LOAD_KART));
        for (const auto& [scaffold, puzzle] :
             {std::pair("OuterScaffold", Puzzle::BREAK_STRUCTURE1), {"InnerScaffold", Puzzle::BREAK_STRUCTURE2}}) {
            // The whole scaffold and its pieces swap places, so exactly one of the two is active
            // at any stage.
            EXPECT_EQ(Named(fmt::format("{}/Whole", scaffold)).active(), !Completed(puzzle)) << scaffold;
            EXPECT_EQ(Named(fmt::format("{}/Pieces", scaffold)).active(), Completed(puzzle)) << scaffold;
        }
        EXPECT_FALSE(PlayerController::instance->onCar);
    };

    Arrive();
    for (const ChainLink& link : Links()) {
        if (link.done()) continue;
        SCOPED_TRACE(link.name);
        BringWhatIsNeeded();
        // This link completes two puzzles, so coming back halfway through adds the state with the
        // outer scaffold down and the inner one standing.
        if (link.name == "ram the scaffolds") {
            RamTheOuterScaffold();
            comeBackToFindItAsItWas();
        }
        PlayLinks(player, {link});
        comeBackToFindItAsItWas();
    }
    EXPECT_TRUE(PlayerCarries(Thing::LLAVES_REPUESTO));
    // The lamp has come to rest on the floor of the store, and the way in is still clear.
    player.Wait(3);
    EXPECT_LT(Named("HangingLamp").transform().position().y, 1);
    EXPECT_TRUE(Reach().Includes(inLeanTo));
}

TEST_F(Sawmill, TheVanComesThroughTheGateOnceTheYardCanBeSeen) {
    // The nose lies 3.6 ahead of the van's own position. The first check thus wants the van below
    // z -24.2, since -24.2 + 3.6 is -20.6, half a unit past the gate. The last check wants the
    // position itself beyond -21.1, so the van must travel more than 3.1 in view.
    constexpr float gate = -21.1f, nose = 3.6f;
    Visit(GameScene::PARQUE);
    StageMap(session, GameScene::ALMACEN);
    const Transform& van = Named("Arrival/Figure").transform();
    // The van is measured as soon as loading ends, before the player has control, since by then
    // the arrival would already have moved it.
    session.Until("the picture", [] { return !TransitionManager::instance->loading; });
    EXPECT_LT(van.position().z + nose, gate + 0.5f) << "in by the gate behind the fade";
    player.AwaitControl();
    EXPECT_GT(van.position().z, gate) << "the arrival did not bring the van in";
}

TEST_F(Sawmill, VeskPatrolsAllOfItWithTheGatesShut) {
    Arrive();
    EXPECT_TRUE(PatrolsWholeMap());
}

TEST_F(Sawmill, VeskPatrolsAllOfItWithTheGatesOpen) {
    Arrive();
    for (const Puzzle puzzle :
         {Puzzle::GUARD_ROOM_OPEN, Puzzle::CUT_WIRE, Puzzle::ABRIR_GARAJE_CAFETERIA,
          Puzzle::PULSAR_BOTON_CON_TIRACHINAS, Puzzle::BREAK_STRUCTURE1, Puzzle::BREAK_STRUCTURE2})
        Grant(puzzle);
    // The second arrival loads the map with the granted puzzles in force, so the patrol meets the
    // gates already open.
    Arrive();
    EXPECT_TRUE(PatrolsWholeMap());
}

TEST_F(Sawmill, TheSpareKeysTakeTheChildHomeForTheEnding) {
    Arrive();
    Give(Thing::LLAVES_REPUESTO);
    player.Travel(GameScene::BARRIO);
    Flight flight{*game, player, GameMode::GHOST};
    WatchEnding(flight);
    // Ending up in the menu shows that the ending ran right through and did not stop in the
    // street.
    EXPECT_EQ(Scenes::Current().buildIndex, BuildIndex::menu);
}

}  // namespace
}  // namespace Testing
