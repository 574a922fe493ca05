#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_test.h"
#include "game/patrol_check.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/world/container_behaviour.h"
#include "game/world/puzle_actions.h"
#include "game/world/use_puzle_item_action.h"
#include "game/world/vesk_diary.h"

namespace Testing {
namespace {

using Puzzle = PuzleName;
using Thing = PuzleItemName;

class Shed : public MapTest {
protected:
    /// As a capture does it: the next map is the shed, with the child inside.
    void LockUp() {
        // A run starts at home, which forgets any capture.
        if (!GamePlayController::instance) Visit(GameScene::PARQUE);
        GameManager::instance->OnPlayerCatched();
        Visit(GameScene::CASETA);
    }

    static SceneObject& RouteMap() { return Nearest<UsePuzleAction>().object(); }

    /// What each escape leaves for the next time, whether the child is locked in or comes by van.
    void ExpectShedAsLeft() {
        const bool joined = Completed(Puzzle::JOIN_CABLES);
        const bool broken = Completed(Puzzle::BREAK_CASETA_WINDOW);
        EXPECT_EQ(Named("LooseCables").active(), !joined);
        EXPECT_EQ(Named("JoinedCables").active(), joined);
        EXPECT_EQ(Named("CablesAction").active(), !joined);
        EXPECT_EQ(Named("WholePane").active(), !broken);
        EXPECT_EQ(Named("BrokenPane").active(), broken);
        EXPECT_EQ(Named("PaneTarget").active(), joined && !broken);
        // He boards up a broken window every time.
        EXPECT_EQ(Named("Boards").active(), broken);
        EXPECT_FALSE(Named("WindowJump").active());
        EXPECT_EQ(Item(Thing::BALON_RUGBY).object().active(), joined);
        EXPECT_EQ(Item(Thing::PALANCA).object().active(), broken);
        EXPECT_EQ(Named("ShedDoor/Leaf").Require<ContainerBehaviour>().state, ContainerState::CLOSED_WITH_KEY);
    }
};

TEST_F(Shed, EachCaptureHasItsOwnWayOutWithKeysAndByTouch) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "by touch" : "with keys");
        Start(1, touch);
        for (const Puzzle escape :
             {Puzzle::JOIN_CABLES, Puzzle::BREAK_CASETA_WINDOW, Puzzle::REMOVE_CASETA_WINDOW_NAILS}) {
            SCOPED_TRACE(NameOf(escape));
            LockUp();
            ExpectShedAsLeft();
            EXPECT_FALSE(Reach().CanUse(RouteMap())) << "the shed lets the child out";
            if (Named("WholePane").active()) {
                // The glass only says that it would break once there is a ball to throw at it.
                player.Use(Named("WholePane").Require<InteractableItemMessage>());
                EXPECT_EQ(Toast(),
                          Localization::Translate(Completed(Puzzle::JOIN_CABLES) ? "message_pane_thin"
                                                                                 : "message_pane_nothing_to_throw"));
            }

            EscapeShed(player);
            EXPECT_TRUE(Completed(escape));
            player.Approach(Nearest<UsePuzleAction>());

            ComeBack({"use_insulating_tape", "break_cristal", "remove_nail", "fall_wood"});
            ExpectShedAsLeft();
        }
    }
}

TEST_F(Shed, EveryStartPlaceOfItsToolsIsWithinReachInsideAndOnlyThere) {
    constexpr Thing tools[] = {Thing::CINTA_AISLANTE, Thing::BALON_RUGBY, Thing::PALANCA};
    // Cables joined and window broken: all three are out, and the window is boarded up.
    Visit(GameScene::PARQUE);
    Grant(Puzzle::JOIN_CABLES);
    Grant(Puzzle::BREAK_CASETA_WINDOW);
    for (std::size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        for (const Ref<PuzleItemBehaviour>& item : InteractableItemsManager::instance->puzleItemInstances) {
            PuzleItemData& record = *item->data;
            if (std::ranges::find(tools, record.name) != std::end(tools))
                record.sceneLocation = record.locations.at(place);
        }
        LockUp();
        const Reach inside;
        for (const Thing tool : tools) EXPECT_TRUE(inside.CanUse(Item(tool).object())) << NameOf(tool);
        Visit(GameScene::CASETA);
        const Reach outside;
        for (const Thing tool : tools) EXPECT_FALSE(outside.CanUse(Item(tool).object())) << NameOf(tool);
        for (const Ref<ClavoBehaviour>& nail : Scenes::FindAll<ClavoBehaviour>())
            EXPECT_FALSE(outside.CanUse(nail->object())) << nail->object().name;
    }
}

TEST_F(Shed, WhatIsLeftInsideStaysWhileTheChildIsThereAndComesOutAfterIt) {
    constexpr Vec3 inTheYard{-3, 0, 4}, inTheShed{-7.5f, 0, 4.5f};
    LockUp();
    EscapeShed(player);
    // Brought in through the open door from the yard, as from the van.
    player.WalkTo(inTheYard);
    Give(Thing::TIRACHINAS);
    const Vec3 takenAt = Item(Thing::TIRACHINAS).ReturnPlace();
    player.WalkTo(inTheShed);
    player.PutDown();
    player.Wait(2);
    const Vec3 droppedAt = Item(Thing::TIRACHINAS).transform().position();
    EXPECT_LT(FlatDistance(droppedAt, inTheShed), 1.5f) << "sent back while the child is in the shed";

    player.WalkTo(inTheYard);
    player.Wait(1);
    EXPECT_LT(FlatDistance(Item(Thing::TIRACHINAS).transform().position(), takenAt), 0.3f)
        << "left in a shed that locks again";
}

TEST_F(Shed, AToolDroppedBetweenTheWorkbenchAndTheWallGoesBackToWhereItWasTaken) {
    LockUp();
    Give(Thing::CINTA_AISLANTE);
    PuzleItemBehaviour& tape = Item(Thing::CINTA_AISLANTE);
    const Vec3 takenAt = tape.ReturnPlace();
    player.PutDown();
    tape.transform().SetPosition({-9.8f, 0.4f, 2.3f});
    player.Wait(3);
    // It falls from the hand's height there.
    EXPECT_LT(FlatDistance(tape.transform().position(), takenAt), 0.3f);
}

TEST_F(Shed, WhatIsThrownWhereNoHandCanTakeItComesBackAndTheRestCanBeTakenAgain) {
    const struct {
        Thing thing;
        Vec3 from, at, corner;
        bool inReach;
    } throws[] = {
        // Off the wall, down behind the sacks by the shelves.
        {Thing::CINTA_AISLANTE, {-8.96f, 0, 4.63f}, {-9.82f, 2.1f, 5.97f}, {-9.82f, 0.09f, 5.78f}, false},
        // Off the wall, down the gap between the dog crate and the wall, which a crouching child can look along.
        {Thing::BALON_RUGBY, {-6.32f, 0, 3.51f}, {-5.03f, 1.58f, 2.03f}, {-5.29f, 0.18f, 2.31f}, true},
    };
    LockUp();
    for (const auto& [thing, from, at, corner, inReach] : throws) {
        Give(thing);
        const Vec3 takenAt = Item(thing).ReturnPlace();
        player.WalkTo(from);
        player.ThrowAt(at);
        player.Wait(3);
        const Vec3 lies = Item(thing).transform().position();
        EXPECT_LT(FlatDistance(lies, inReach ? corner : takenAt), 0.3f) << NameOf(thing);
        EXPECT_NO_THROW(player.Take(thing)) << NameOf(thing);
    }
}

TEST_F(Shed, WhatIsSentBackAndThenPushedOrSlidWhereNoHandCanTakeItComesBackEachTime) {
    const Vec3 behindTheSacks{-9.82f, 0.09f, 5.78f};
    LockUp();
    player.WalkTo({-8.96f, 0, 4.63f});
    Give(Thing::CINTA_AISLANTE);
    PuzleItemBehaviour& tape = Item(Thing::CINTA_AISLANTE);
    const Vec3 takenAt = tape.ReturnPlace();
    ASSERT_LT(glm::distance(takenAt, behindTheSacks), 2.0f);
    player.ThrowAt({-9.82f, 2.1f, 5.97f});
    player.Wait(3);
    ASSERT_LT(FlatDistance(tape.transform().position(), takenAt), 0.3f);
    // Knocked in without being taken; then moved in too slowly to count as thrown.
    for (const float height : {0.6f, 0.0f}) {
        tape.transform().SetPosition(behindTheSacks + Axis::up * height);
        player.Wait(3);
        EXPECT_LT(FlatDistance(tape.transform().position(), takenAt), 0.3f) << height;
    }
    EXPECT_NO_THROW(player.Take(Thing::CINTA_AISLANTE));
}

TEST_F(Shed, TheYardHasNoLeakAndItsThingsAreWithinReach) {
    Visit(GameScene::CASETA);
    const Reach yard;
    EXPECT_THAT(yard.leaks, testing::IsEmpty());
    EXPECT_TRUE(yard.CanUse(Nearest<VeskDiary>().object()));
    EXPECT_TRUE(yard.CanUse(Nearest<ExtractionRoomNote>().object()));
    const auto hidingPlaces = Scenes::FindAll<HiddingPlaceBehaviour>();
    EXPECT_GE(std::ranges::count_if(
                  hidingPlaces,
                  [&](const auto& place) { return yard.Includes(place->enemiePositionToDiscover->position()); }),
              3);
    // The shed is shut to a child who came by van.
    EXPECT_FALSE(yard.Includes(Named("OnTheShedFloor").transform().position()));
}

TEST_F(Shed, VeskPatrolsAllOfIt) {
    Visit(GameScene::CASETA);
    EXPECT_TRUE(PatrolsWholeMap());
}

}  // namespace
}  // namespace Testing
