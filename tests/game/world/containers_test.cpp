/*
 * Spawns doors, shutters and drawers in a running map and checks their state, pose, sounds and the
 * cut they make in the navigation mesh. UseAt goes through the player's aim, while Interact and
 * Open act on the container directly, as the enemy or another part of the game would. The time run
 * after a press matters, since a container passes through OPENING or CLOSING before it settles.
 */
#include "engine/navigation/nav_mesh.h"
#include "game/world/doors.h"
#include "game/world/world_test.h"

namespace Game {
namespace {

using enum ContainerState;
using enum PuzleItemName;
using Containers = WorldTest;

TEST_F(Containers, EachKindStartsInItsPoseAndCutsThePathsOnlyWhenItIsInTheWay) {
    // A closed door without a lock leaves the path whole, because the enemy can open it. A locked,
    // open or moving one cuts it, as the way through is barred or the leaf stands in it.
    const struct {
        const char* kind;
        const char* state;
        bool moved, cut;
    } cases[] = {{"wooden", "CLOSED", false, false},
                 {"wooden", "CLOSED_WITH_KEY", false, true},
                 {"wooden", "CLOSING", true, true},
                 {"double", "OPENED", true, true},
                 {"vertical", "CLOSED_WITH_KEY", false, true},
                 {"vertical", "OPENED", true, true}};
    Play();
    for (const auto& [kind, state, moved, cut] : cases) {
        const auto& door = Make<ContainerBehaviour>(
            fmt::format("{{template: doors/{}, at: [9, 0, 9], with: {{state: {}}}}}", kind, state));
        const Transform& pose = door.transform();
        // One check serves both kinds of movement: a hinged leaf turns by more than 1 degree, and
        // a shutter rises by more than 1.
        EXPECT_EQ(pose.localEuler().y > 1 || pose.localPosition().y > 1, moved) << kind << " " << state;
        EXPECT_EQ(door.navMeshCut->enabled(), cut) << kind << " " << state;
    }
    // The template is given a NavMeshCut here so that there is one to look at. Unlike a locked
    // door, a locked drawer must not cut the path.
    const auto& drawer =
        Make<Drawer>("{template: furniture/drawer, NavMeshCut: {}, Drawer: {startingState: CLOSED_WITH_KEY}}");
    EXPECT_FALSE(drawer.navMeshCut->enabled());
}

TEST_F(Containers, ADoorBarsTheWayIgnoresPressesWhileItMovesAndSlamsAtTheEnd) {
    Play();
    auto& door = Make<Door>("{template: doors/wooden, at: [0, 0, 1], with: {swing: -100}}");
    SoundLog sounds;
    Hold(Key::W, 1);
    EXPECT_LT(Feet().z, 1);

    UseAt({0, 1, 1});
    // This second press comes while the leaf is still moving and must be ignored, so the door
    // stays OPENING.
    door.Interact();
    EXPECT_EQ(door.state, OPENING);
    EXPECT_TRUE(door.navMeshCut->enabled());
    RunFor(1);
    EXPECT_EQ(door.state, OPENED);
    Hold(Key::W, 1);
    EXPECT_GT(Feet().z, 3);

    door.Interact();
    // The slam belongs to the end of the movement, so it must not be heard yet.
    EXPECT_EQ(sounds.Count("door_wood_close"), 0);
    RunFor(1);
    EXPECT_EQ(door.state, CLOSED);
    EXPECT_FALSE(door.navMeshCut->enabled());
    EXPECT_EQ(sounds.Count("door_wood_open"), 1);
    EXPECT_EQ(sounds.Count("door_wood_close"), 1);
}

TEST_F(Containers, OnlyItsKeyUnlocksADoorWhichThenWaitsForASecondPress) {
    Play(GameScene::ALMACEN);
    auto& door =
        Make<Door>("{template: doors/metal, at: [0, 0, 1], with: {state: CLOSED_WITH_KEY, key: LLAVE_GUARDA}}");
    SoundLog sounds;
    Give(LLAVE_ALMACEN_CAFETERIA);
    UseAt({0, 1, 1});
    // The wrong key changes nothing but gives the player the message and the rattle of the lock.
    EXPECT_EQ(door.state, CLOSED_WITH_KEY);
    EXPECT_EQ(Toast(), TextOf("message_locked"));
    EXPECT_EQ(sounds.Count("door_locked"), 1);

    Give(LLAVE_GUARDA);
    UseAt({0, 1.2f, 1});
    // Unlocking leaves the door shut. The key is used up by it, and a further press is needed to
    // open.
    EXPECT_EQ(door.state, CLOSED);
    EXPECT_FALSE(door.navMeshCut->enabled()) << "the enemy can use it now";
    EXPECT_TRUE(Completed(PuzleName::GUARD_ROOM_OPEN));
    EXPECT_FALSE(player().carryingItem);
    EXPECT_FALSE(hud().dropButton->active());

    Press(MouseButton::Left);
    EXPECT_EQ(door.state, OPENING);
}

TEST_F(Containers, EitherLeafMovesBothOfADoubleDoorEvenWhenTheOtherIsInterrupted) {
    Play();
    const auto leaves = Spawn("{template: doors/double, at: [9, 0, 9]}").GetAllBelow<DoubleDoor>();
    const auto states = [&] { return std::pair(leaves[0]->state, leaves[1]->state); };

    leaves[1]->Interact();
    RunFor(1);
    EXPECT_EQ(states(), std::pair(OPENED, OPENED));
    EXPECT_NEAR(leaves[0]->transform().localEuler().y, 100, 0.1);
    EXPECT_NEAR(leaves[1]->transform().localEuler().y, 80, 0.1);

    leaves[0]->Interact();
    RunFor(0.2f);
    // Both leaves have been closing for 0.2 s when one alone is told to open. The other must turn
    // back with it, or the pair would end in different states.
    leaves[1]->Open();
    RunFor(1);
    EXPECT_EQ(states(), std::pair(OPENED, OPENED));
    EXPECT_NEAR(leaves[0]->transform().localEuler().y, 100, 0.1);
}

TEST_F(Containers, AOneWayDoorOpensFromOneSideAndStaysOpenOnlyWhileSomebodyIsNear) {
    Play();
    Spawn("{template: places/puzzle_zone, at: [5, 0, 0], with: {width: 8, length: 8}}");
    auto& door = Make<OneDirectionDoor>("{template: doors/one_way, at: [5, 0, 0], yaw: 90.01}");

    // From this side the door refuses and says so. From the other side, at x = 6, the same press
    // opens it.
    Stand({4, 0, 0});
    UseAt({5, 1, 0});
    EXPECT_EQ(door.state, CLOSED);
    EXPECT_EQ(Toast(), TextOf("canenter_direction"));

    Stand({6, 0, 0});
    UseAt({5, 1, 0});
    RunFor(3);
    // The player is still close after 3 s, so the door stays open and a press does not shut it.
    door.Interact();
    EXPECT_EQ(door.state, OPENED);
    Hold(Key::W, 1.5f);
    RunFor(1);
    EXPECT_LT(Feet().x, 3);
    EXPECT_EQ(door.state, CLOSED);

    // As the enemy opens it, with the player's ray elsewhere.
    door.Interact();
    ASSERT_TRUE(RunUntil([&] { return door.state == OPENED; }, 1));
    EXPECT_TRUE(RunUntil([&] { return door.state == CLOSING; }, 0.4f));
}

TEST_F(Containers, ALockedShutterRattlesInPlaceAndAVideoOpensIt) {
    Play();
    auto& shutter = Make<VerticalDoor>("{template: doors/vertical, at: [9, 0, 9], with: {state: CLOSED_WITH_KEY}}");
    // Each press comes 0.15 s after the last, while the shutter is still shaking. It has to be off
    // its place each time and back at exactly its start afterwards, so the shakes must not add up.
    for (int press = 0; press < 3; ++press) {
        shutter.Interact();
        RunFor(0.15f);
        EXPECT_GT(glm::length(shutter.transform().localPosition()), 1e-3f);
    }
    RunFor(1);
    EXPECT_THAT(shutter.transform().localPosition(), IsNear(Vec3(0), 1e-4f));

    // Opens the shutter without a key and past its lock, as a finished video does.
    shutter.CompleteInteract();
    RunFor(2);
    EXPECT_EQ(shutter.state, OPENED);
    EXPECT_THAT(shutter.transform().localPosition(), IsNear(shutter.positionOpened, 1e-4f));
}

TEST_F(Containers, WhatLiesInADrawerComesOutWithItAndCannotBeTakenBefore) {
    // The drawer's number 4 matches the holderID below, which puts the coin in it. Both are set
    // before Play so that the map loads with them.
    StandIn(GameScene::BARRIO, "- {template: furniture/drawers, at: [0, 0, 1.3], yaw: 180, with: {top: 4}}");
    Places("coin", "[{scene: BARRIO, holderID: 4}]");
    Play();
    const Transform& coin = Item(MONEDA).transform();

    // Aimed at the coin through the closed drawer, which must yield nothing.
    UseAt(coin.position());
    EXPECT_FALSE(player().carryingItem);
    UseAt({0, 0.6f, 1.05f});
    RunFor(1);
    // The position is read again, because the coin has moved out together with the drawer.
    UseAt(coin.position());
    EXPECT_TRUE(player().IsCarrying(MONEDA));
}

}  // namespace
}  // namespace Game
