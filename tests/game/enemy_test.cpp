/*
 * Puts the enemy into small scenes written as YAML text and checks what he senses, where he goes
 * and what can stop him. Start launches a run in such a scene and sets him and the player at known
 * places; a test then moves the player, makes a noise or throws something. Becomes advances the
 * game until he reaches a state or the time is up, so a false result means that it did not happen
 * within that time. Expected distances and times are mostly tested in pairs, just inside and just
 * outside a limit.
 */
#include "engine/animation/animator.h"
#include "engine/physics/vehicle_controller.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/flow/game_manager.h"
#include "game/game_test.h"
#include "game/patrol_check.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/container_behaviour.h"
#include "support/physics_test.h"
#include "support/sound_log.h"

namespace Game {
namespace {

using enum VeskState;
using testing::HasSubstr;
using Testing::IsNear;

// About 35 m from the origin, well past the range at which he sees.
constexpr Vec3 farAway{-25, 0, 25};

std::string Yaml(Vec3 point) {
    return fmt::format("[{}, {}, {}]", point.x, point.y, point.z);
}

/// A zone with one waypoint in its middle.
std::string Zone(std::string_view name, Vec3 at, std::string_view state = "IDLE",
                 std::string_view kind = "WayPointsZoneBehaviour: {}") {
    // The state goes to the waypoint, while the kind is a component of the zone itself. Its own
    // braces arrive as an argument and are not read as part of the format.
    return fmt::format(
        "- {{name: {}, template: vesk/zone, with: {{width: 4, depth: 4, height: 2}}, at: {}, {}, "
        "children: [{{template: vesk/waypoint, with: {{state: {}}}}}]}}\n",
        name, Yaml(at), kind, state);
}

/// A room from (-3, 5) to (3, 11), with this opening in the middle of its south wall.
std::string Room(std::string_view opening) {
    return fmt::format("- {{name: Room, static: true, Room: {{min: [-3, 5], max: [3, 11], south: [{{x: 0, {}}}]}}}}\n",
                       opening);
}

// The door stands at z = 5, exactly in the opening of the south wall.
const std::string roomWithDoor = Room("kind: door") + "- {name: Way, template: doors/wooden, at: [0, 0, 5]}\n";
// The top of the block is 3 m up, and the ladder leans on its south side, facing him as he comes
// from the origin.
const std::string loft = R"(
- {name: Loft, static: true, Block: {min: [-3, 0, 5], max: [3, 3, 11]}}
- {template: places/ladder, at: [0, 0, 5], yaw: 180}
)";

class EnemyTest : public GameTest {
protected:
    /// Vesk idles at the origin, facing +z, and has long been on the map. The player is out of his sight.
    void Start(std::string_view objects = "", GameMode mode = GameMode::NORMAL) {
        Relaunch();
        StandIn(GameScene::BARRIO, objects);
        StartRun(GameScene::BARRIO, mode);
        vesk = VeskBehaviour::instance;
        player = PlayerController::instance;
        PutPlayer(farAway);
        PutVesk();
    }

    // Makes him forget: the last sighting moves 100 s into the past and the noise sum returns to
    // 0, so the next noise counts as a first one. The pose is set after the restart in the scene,
    // which would otherwise decide where he stands.
    void PutVesk(Vec3 at = Vec3(0)) {
        VeskSceneController::instance->StartVeskInNewScene();
        vesk->transform().SetPose(at, noRotation);
        vesk->lastTimeSeenPlayer -= 100;
        vesk->currentNoiseSum = 0;
    }

    // Lets three steps pass, so the game has taken in the new position before the test goes on.
    void PutPlayer(Vec3 at) {
        player->PlaceAt(at);
        Step(3);
    }

    [[nodiscard]] bool Becomes(VeskState state, float seconds) {
        return RunUntil([&] { return vesk->state == state; }, seconds);
    }

    /// From a metre to his right.
    void Shoot(std::string_view projectile, std::string_view joint, float above) {
        // The height is measured in the joint's own frame and follows a leaning head, while the
        // metre is along the world's x. At 25 m/s the projectile crosses it in 0.04 s.
        const Vec3 from = vesk->object().Find(joint)->transform().ToWorld({0, above, 0}) + Axis::right;
        Spawn(fmt::format("{{template: items/{}, at: {}}}", projectile, Yaml(from)))
            .Require<RigidBody>()
            .SetVelocity({-25, 0, 0});
        Step(6);
    }

    // The player must already stand by a hiding place. A failed assertion leaves this helper but
    // not the test that called it.
    void Hide() {
        ASSERT_TRUE(player->currentHiddingPlace);
        player->currentHiddingPlace->OnHide();
    }

    Vec3 Joint(std::string_view name) const { return vesk->object().Find(name)->transform().position(); }
    // Looked up at each call, because a new Start replaces the scene and its doors.
    static ContainerBehaviour& Door() { return *Named("Way").GetBelow<ContainerBehaviour>(); }

    Ref<VeskBehaviour> vesk;
    Ref<PlayerController> player;
};

TEST_F(EnemyTest, SeesTenMetresAheadButNotBehindThroughWallsOrIntoAClosedZone) {
    Start(
        "- {name: Wall, static: true, Block: {min: [2, 0, 2], max: [4, 3, 2.2]}}\n"
        "- {name: Crate, static: true, Block: {min: [-1.5, 0, 5], max: [-2.5, 0.9, 5.2]}}\n" +
        Zone("Bedroom", {-6, 0, 3}, "IDLE", "WayPointsStartRoomZone: {}"));
    const struct {
        const char* what;
        Vec3 at;
        bool standing, seen;
    } cases[] = {
        {"ahead", {0, 0, 9.5f}, true, true},
        {"too far", {0, 0, 11.5f}, true, false},
        {"crouched in the open", {0, 0, 6}, false, true},
        {"to the side", {6, 0, 1.5f}, true, true},
        {"behind", {0, 0, -3}, true, false},
        {"behind a wall", {5, 0, 3.6f}, true, false},
        {"standing behind a crate", {-2.3f, 0, 5.8f}, true, true},
        {"crouched behind it", {-2.3f, 0, 5.8f}, false, false},
        {"in a closed zone", {-6, 0, 3}, true, false},
    };
    for (const auto& [what, at, standing, seen] : cases) {
        player->UpdateStandUp(standing);
        PutPlayer(at);
        RunFor(0.1f);
        PutVesk();
        EXPECT_EQ(Becomes(FOLLOWING_PLAYER, 0.7f), seen) << what;
        // Stops him before the next case moves the player, so he does not chase in between.
        // PutVesk gets him going again.
        vesk->BlockVesk();
    }
}

TEST_F(EnemyTest, DoesNotSeeThroughAWallThatHisHeadLeansInto) {
    // The wall begins 30.5 cm in front of him. In the running pose his head reaches into it, where
    // a sight line started from the head could miss the wall altogether.
    Start("- {name: Wall, static: true, Block: {min: [-3, 0, 0.305], max: [3, 3, 0.5]}}");
    PutPlayer({0, 0, 2});
    // Plays the clip alone, without a change of state, so he leans forward on the spot.
    vesk->anim->Play("run");
    EXPECT_FALSE(Becomes(FOLLOWING_PLAYER, 1));
}

TEST_F(EnemyTest, InGhostModeHeHearsButNeitherSeesNorCatches) {
    Start("", GameMode::GHOST);
    PutPlayer({0, 0, 4});
    vesk->AddNoise({0, 0, 3.3f}, 5);
    ASSERT_TRUE(Becomes(LOOKING_AROUND, 5));
    // He came close enough to the player to catch them, which shows that the mode and not the
    // distance held him back.
    EXPECT_LT(vesk->distanceToPlayer, 1.5f);
    EXPECT_TRUE(Becomes(IDLE, 4));
}

TEST_F(EnemyTest, ChasesAtTheModesPaceAndHoldsTheCameraOnHisFaceUntilThePlayerIsCaught) {
    // The second round also has the player crouching, so both heights of the camera are covered.
    for (const auto& [mode, speed, standing] :
         {std::tuple{GameMode::NORMAL, 1.5f, true}, {GameMode::HARD, 2.8f, false}}) {
        Start("", mode);
        Testing::SoundLog sounds;
        player->UpdateStandUp(standing);
        PutPlayer({1, 0, 8});
        RunFor(1.2f);
        EXPECT_NEAR(glm::length(vesk->velocity()), speed, 0.05f);
        ASSERT_TRUE(Becomes(ATTACK, 6));
        EXPECT_FALSE(player->canMove);
        EXPECT_TRUE(vesk->trappedPlayerOnBarrio);

        // A hit during the attack shows its particles but must not free the player.
        vesk->OnGetBodyHit();
        RunFor(1);
        EXPECT_EQ(vesk->state, ATTACK);
        EXPECT_TRUE(vesk->freezeParticles->active());
        EXPECT_THAT(player->mainCam->position(), IsNear(vesk->cameraPositionCatchPlayer->position(), 0.01f));
        EXPECT_LT(AngleBetween(player->mainCam->forward(), Joint("Eyes") - player->mainCam->position()), 3);
        EXPECT_TRUE(RunUntil([] { return GameManager::instance->playerCatched; }, 3));
        EXPECT_EQ(sounds.Count("attack"), 1);
        EXPECT_GT(sounds.Count("hardSurface_step"), 3);
    }
}

TEST_F(EnemyTest, CatchesAChildInTheVanNeitherThroughItsSideNorFromInsideAnOpenDoorAndThenShowsHisFace) {
    // The first map's van, its back open to -x. Its left-hand door, swung open, stands by the back's right corner.
    Start("- {name: OpenVan, template: van/van_without_map, at: [6, 0, 1], yaw: 90}\n");
    PutPlayer({4.5f, 0.6f, 0.3f});
    PutVesk({4.5f, 0, -0.6f});
    // Refreshes the sighting, so the chase does not lapse by itself. What has to hold him back is
    // the side of the van, with the two just 0.9 m apart.
    vesk->lastTimeSeenPlayer = Time::Now();
    vesk->ChangeState(FOLLOWING_PLAYER);
    EXPECT_FALSE(Becomes(ATTACK, 3)) << "through the side";

    PutPlayer({3.74f, 0.6f, 1.66f});
    const Quat towardsPlayer = FromEuler({0, 120, 0});
    // Two spots less than half a metre apart: at the first the door leaf encloses him and must
    // block his view, at the second he stands clear of it.
    for (const auto& [where, at, sees] :
         {std::tuple{"inside the door leaf", Vec3(3.05f, 0, 2.11f), false}, {"out of it", Vec3(2.7f, 0, 1.8f), true}}) {
        PutVesk();
        vesk->transform().SetPose(at, towardsPlayer);
        EXPECT_EQ(vesk->CanSeePlayer(), sees) << where;
        vesk->BlockVesk();
    }

    // Close by the door, the authored point of view lies in it.
    PutVesk({2.91f, 0.1f, 2.08f});
    vesk->transform().SetRotation(towardsPlayer);
    // Starts the attack directly, since the question here is where the camera goes and not whether
    // he gets there.
    vesk->AttackPlayer();
    ASSERT_TRUE(RunUntil([] { return GameManager::instance->playerCatched; }, 4));
    const Vec3 camera = player->mainCam->position();
    const Vec3 eyes = Joint("Eyes");
    EXPECT_LT(AngleBetween(vesk->eyesTrans->forward(), camera - eyes), 60) << "in front of his face";
    EXPECT_GT(glm::distance(camera, eyes), 0.3f);
    // Nothing may stand between the camera and his eyes, so the camera has to leave the authored
    // point.
    EXPECT_FALSE(Physics::Raycast(camera, eyes - camera, glm::distance(camera, eyes), vesk->layersToCheckDoors));
}

TEST_F(EnemyTest, ALostChaseEndsInASearchWhereThePlayerWasOrAtOnceAtAClosedZone) {
    Start(Zone("Bedroom", {-6, 0, 3}, "IDLE", "WayPointsStartRoomZone: {}"));
    PutPlayer({0, 0, 8});
    ASSERT_TRUE(Becomes(FOLLOWING_PLAYER, 1));
    // Beyond his range but still straight ahead, which turns the chase into a walk to the last
    // known place.
    PutPlayer({0, 0, 14});
    ASSERT_TRUE(Becomes(FOLLOWING_LAST_SEEN_POSITION, 0.5f));
    PutPlayer(farAway);
    ASSERT_TRUE(Becomes(LOOKING_AROUND, 12));
    // He searches at 14 and not at 8, so the place is the one where the player was when he lost
    // them.
    EXPECT_THAT(vesk->feetPosition(), IsNear(Vec3(0, 0, 14), 0.4f));

    PutVesk();
    PutPlayer({0, 0, 8});
    ASSERT_TRUE(Becomes(FOLLOWING_PLAYER, 1));
    PutPlayer({-6, 0, 3});
    // A closed zone ends the chase within half a second, without a search.
    EXPECT_TRUE(Becomes(IDLE, 0.5f));
}

TEST_F(EnemyTest, PullsThePlayerOutOfAHidingPlaceOnlyIfHeSawThemGoIn) {
    for (const bool watched : {false, true}) {
        // He passes the empty one on his way.
        Start(
            "- {name: Empty, template: places/hiding_crate, at: [1.5, 0, 3], yaw: -90}\n"
            "- {name: Used, template: places/hiding_crate, at: [0, 0, 8], yaw: 180}\n");
        // Turns his back on the crates, so he does not see the player go in.
        if (!watched) vesk->transform().SetEuler({0, 180, 0});
        PutPlayer({0, 0, 6.8f});
        RunFor(0.6f);
        Hide();
        const Vec3 outside = Named("Used/HidingPlace/Outside").transform().position();
        // Brings him to the crate in both rounds. What differs is whether he knows that somebody
        // is inside.
        vesk->AddNoise(outside, 10);
        EXPECT_EQ(Becomes(ATTACK, 12), watched);
        if (watched) EXPECT_LT(glm::distance(vesk->feetPosition(), outside), 1.5f);
        EXPECT_EQ(Named("Used").GetBelow<HiddingPlaceBehaviour>()->isHiddenHere, !watched);
    }
}

TEST_F(EnemyTest, AFirstNoiseCarriesTwiceItsRadiusLessOnGrassAndNoisesAddUpUntilTheyFade) {
    Start();
    // A radius of 1 carries 2 m on hard ground and 1.5 m on grass. At 19 m a radius of 5 is too
    // weak for one or two noises, but three at once are heard. With 2 s between them the earlier
    // ones fade and the third is not enough.
    const struct {
        float metres, radius;
        const char* surface;
        int times;
        float pause;
        bool heard;
    } cases[] = {
        {2, 1, "HardSurface", 1, 0, true}, {2.1f, 1, "HardSurface", 1, 0, false},
        {1.5f, 1, "Grass", 1, 0, true},    {1.6f, 1, "Grass", 1, 0, false},
        {19, 5, "", 2, 0, false},          {19, 5, "", 3, 0, true},
        {19, 5, "", 3, 2, false},
    };
    for (const auto& [metres, radius, surface, times, pause, heard] : cases) {
        PutVesk();
        for (int i = 0; i < times; ++i) {
            RunFor(pause);
            vesk->AddNoise({metres, 0, 0}, radius, surface);
        }
        // Checked without a step in between, because a heard noise changes his state within the
        // call.
        EXPECT_EQ(vesk->state == FOLLOWING_LAST_HEARD_POSITION, heard) << times << " at " << metres << " m " << surface;
    }
}

TEST_F(EnemyTest, SleepsAtHisWaypointUntilHisTimeIsUpOrSomethingWakesHim) {
    Start(Zone("Corner", {0, 0, 3}, "SLEEP"));
    const auto sleep = [&] {
        PutVesk();
        ASSERT_TRUE(Becomes(SLEEP, 20));
        RunFor(4);
    };
    sleep();
    EXPECT_THAT(Toast(), HasSubstr("dozed off"));
    // Two metres in front of him and in plain sight, were he awake.
    PutPlayer({0, 0, 5});
    // Three metres away with a radius of 2: awake he would hear it as a first noise at up to 4 m,
    // asleep he does not.
    vesk->AddNoise({3, 0, 3}, 2);
    RunFor(20);
    EXPECT_EQ(vesk->state, SLEEP) << "asleep he is blind and half deaf";
    PutPlayer(farAway);
    // He slept through the 20 s above and now wakes with nothing to disturb him.
    EXPECT_TRUE(Becomes(IDLE, 25));

    sleep();
    // From the same spot a radius of 4 covers the 3 m, so he gets up and goes there.
    vesk->AddNoise({3, 0, 3}, 4);
    ASSERT_TRUE(Becomes(LOOKING_AROUND, 6));
    EXPECT_THAT(vesk->feetPosition(), IsNear(Vec3(3, 0, 3), 0.7f));

    sleep();
    Shoot("stone", "Chest", 0.15f);
    ASSERT_TRUE(Becomes(FOLLOWING_LAST_HEARD_POSITION, 3));
    // He must have his controller back after sleeping, or he could not walk to the noise.
    EXPECT_TRUE(vesk->controller().enabled());
}

TEST_F(EnemyTest, AsleepHeHearsAFirstNoiseOnlyWithinItsRadiusAndLessOnGrass) {
    Start(Zone("Corner", {0, 0, 3}, "SLEEP"));
    const struct {
        float metres;
        const char* surface;
        // Asleep the doubling falls away, so a radius of 2 reaches 2 m. Grass cuts it to 1.5 m,
        // the same three quarters as when he is awake.
        bool heard;
    } cases[] = {{2, "HardSurface", true}, {2.1f, "HardSurface", false}, {1.5f, "Grass", true}, {1.6f, "Grass", false}};
    for (const auto& [metres, surface, heard] : cases) {
        SCOPED_TRACE(fmt::format("{} m on {}", metres, surface));
        PutVesk();
        ASSERT_TRUE(Becomes(SLEEP, 20));
        RunFor(4);
        // Placed relative to his feet, so the tenth of a metre between the cases does not depend
        // on where exactly he lay down.
        vesk->AddNoise(vesk->feetPosition() + Vec3(metres, 0, 0), 2, surface);
        EXPECT_EQ(Becomes(FOLLOWING_LAST_HEARD_POSITION, 6), heard);
    }
}

TEST_F(EnemyTest, AStoneToTheHeadDazesHimAndOneToTheBodyGivesThePlayerAway) {
    Start();
    Step();
    Shoot("stone", "Head", 0.2f);
    ASSERT_EQ(vesk->state, HIT);
    PutPlayer({0, 0, 5});
    // The player stands 5 m ahead the whole time. Dazed, he does not react for at least 7 s, and
    // within the next 5 he gives chase.
    EXPECT_FALSE(Becomes(FOLLOWING_PLAYER, 7));
    ASSERT_TRUE(Becomes(FOLLOWING_PLAYER, 5));
    EXPECT_GT(vesk->maxSpeed, 0);

    PutPlayer(farAway);
    PutVesk();
    Step();
    Shoot("stone", "Hips", 0);
    EXPECT_EQ(vesk->state, FOLLOWING_LAST_SEEN_POSITION);
    // The player is far out of sight, yet he heads for where they really are.
    EXPECT_THAT(*vesk->destination(), IsNear(farAway, 0.2f));

    PutVesk();
    RunFor(0.5f);
    Shoot("paint_ball", "Hips", 0);
    EXPECT_EQ(Named("Splash").parent()->name, "Hips") << "paint must not hang in the air around him";
}

TEST_F(EnemyTest, APaintBallToTheHeadLaysHimOutForAMinuteAndHeGetsUpWhereHeFell) {
    Start();
    Step();
    Shoot("paint_ball", "Head", 0.2f);
    EXPECT_FALSE(Becomes(DEAD, 1.7f));
    ASSERT_TRUE(Becomes(DEAD, 0.5f));
    EXPECT_THAT(Toast(), HasSubstr("out cold"));
    // Gives the body time to come to rest before the bones are measured.
    RunFor(6);
    const Vec3 hips = Joint("Hips");
    for (const RagDollItem& bone : vesk->ragdollJoints) {
        // Names the bone in a failure, since the same three checks run for each of them: near the
        // floor, close to the hips and no longer moving.
        SCOPED_TRACE(bone.rb->object().name);
        EXPECT_NEAR(bone.rb->transform().position().y, 0.2f, 0.3f);
        EXPECT_LT(glm::distance(bone.rb->transform().position(), hips), 0.9f);
        EXPECT_LT(glm::length(bone.rb->velocity()), 0.1f);
    }
    vesk->AddNoise(hips, 20);
    // With the 6 s above this makes 59 s without waking, in spite of the loud noise. The next
    // check allows up to 61 s, which brackets the minute.
    EXPECT_FALSE(Becomes(IDLE, 53));
    ASSERT_TRUE(Becomes(IDLE, 2));
    EXPECT_THAT(vesk->feetPosition(), IsNear(Flat(hips), 0.2f));
    RunFor(3);
    EXPECT_NEAR(Joint("Eyes").y, 1.6f, 0.1f);
    PutPlayer(vesk->feetPosition() + Vec3(0, 0, 4));
    // The whole cycle works again after the fall: he stands upright, sees the player 4 m away and
    // attacks.
    EXPECT_TRUE(Becomes(ATTACK, 5));
}

TEST_F(EnemyTest, WithNoFloorUnderHimHeComesRoundAtAStartPosition) {
    Start();
    // Out here there is no ground to get up on, so the place where he fell cannot serve.
    PutVesk({40, 0, 0});
    vesk->StartRagdoll();
    ASSERT_TRUE(Becomes(IDLE, 61));
    EXPECT_THAT(vesk->feetPosition(), IsNear(Named("VeskStart").transform().position(), 0.2f));
}

TEST_F(EnemyTest, OnlyAFastKartKnocksHimOut) {
    // One speed on either side of the limit. The 12 below merely tells the two rounds apart.
    for (const int topSpeed : {9, 18}) {
        Start(
            fmt::format("- {{template: proving/kart, at: [0, 0, -10], VehicleController: {{topSpeed: {}}}}}", topSpeed),
            GameMode::GHOST);
        Testing::SoundLog sounds;
        // Seats the player through the fields alone, without the act of getting in, and the single
        // Move gives full throttle.
        player->onCar = true;
        player->canMove = false;
        player->car = Scenes::Find<VehicleController>();
        player->car->Move(0, 1, 0, 0);
        EXPECT_EQ(Becomes(DEAD, 5), topSpeed > 12);
        EXPECT_EQ(sounds.Count(topSpeed > 12 ? "hit_strong" : "vesk_pain"), 1);
    }
}

TEST_F(EnemyTest, OnAStrollHeShutsADoorBehindHimUnmovedByItsNoise) {
    // The same wooden door from both sides, a wider double door and a one-way door, each of which
    // he has to open and shut on his way.
    const std::string doors[] = {
        roomWithDoor,
        Room("kind: door") + "- {name: Way, template: doors/wooden, at: [0, 0, 5], yaw: 180}\n",
        Room("kind: door, width: 2") + "- {name: Way, template: doors/double, at: [0, 0, 5]}\n",
        Room("kind: door") + "- {name: Way, template: doors/one_way, at: [0, 0, 5]}\n",
    };
    for (const std::string& door : doors) {
        SCOPED_TRACE(door);
        // The zone behind the door is the only one added, so his stroll leads through it.
        Start(door + Zone("Inside", {0, 0, 9}));
        ASSERT_TRUE(RunUntil([&] { return vesk->feetPosition().z > 4.9f; }, 25));
        EXPECT_EQ(Door().state, ContainerState::OPENED);
        ASSERT_TRUE(Becomes(IDLE, 8));
        // Still a random target: the sound of the door did not send him off to investigate.
        EXPECT_EQ(vesk->lastTarget, VeskTarget::RANDOM);
        EXPECT_EQ(Door().state, ContainerState::CLOSED);
        // The leaf lets him through as a trigger while he passes and has to be solid again
        // afterwards.
        EXPECT_FALSE(vesk->lastDoor->mCollider->isTrigger());
    }
}

TEST_F(EnemyTest, InAHurryHeLeavesADoorOpenAndAKnockOutLeavesItSolid) {
    Start(roomWithDoor);
    // A noise and not a stroll brings him in, which is what makes him leave the door open.
    vesk->AddNoise({0, 0, 9}, 10);
    ASSERT_TRUE(Becomes(LOOKING_AROUND, 10));
    EXPECT_GT(vesk->feetPosition().z, 8);
    EXPECT_EQ(Door().state, ContainerState::OPENED);

    Door().Close();
    RunFor(1);
    PutVesk();
    vesk->AddNoise({0, 0, 9}, 10);
    // Catches the moment when the leaf is passable for him. The knock-out right after it has to
    // make the door solid at once, before another step.
    ASSERT_TRUE(RunUntil([] { return Door().mCollider->isTrigger(); }, 6));
    vesk->StartRagdoll();
    EXPECT_FALSE(Door().mCollider->isTrigger());
}

TEST_F(EnemyTest, ALockedDoorKeepsHimAndItsZoneOutUntilItIsUnlocked) {
    Start(Room("kind: door") +
          "- {name: Way, template: doors/wooden, with: {state: CLOSED_WITH_KEY}, at: [0, 0, 5]}\n" +
          Zone("Inside", {0, 0, 9}, "IDLE", "WayPointsZoneLocked: {door: Way/Leaf}"));
    // The zone is compared by name, and he may have none at the moment, hence the first half.
    const auto inside = [&] { return vesk->currentZone && vesk->currentZone->object().name == "Inside"; };
    vesk->AddNoise({0, 0, 7}, 10);
    EXPECT_FALSE(RunUntil(inside, 40));
    // Changes the state directly, as if a key had been used. From then on the zone must become one
    // of his targets again.
    Door().state = ContainerState::CLOSED;
    EXPECT_TRUE(RunUntil(inside, 40));
}

TEST_F(EnemyTest, CrawlsThroughAGapAndStandsUpBeyondIt) {
    Start(Room("kind: crawl"));
    vesk->AddNoise({0, 0, 10}, 10);
    ASSERT_TRUE(RunUntil([&] { return Joint("Eyes").z > 4.9f; }, 6));
    // Standing, his eyes are at about 1.6 m, so this height shows that he really crawls.
    EXPECT_LT(Joint("Eyes").y, 0.7f);
    // A hit inside the gap must not daze him, or he would stop where he cannot stand up.
    vesk->OnGetHit("Piedra");
    EXPECT_NE(vesk->state, HIT);
    ASSERT_TRUE(Becomes(LOOKING_AROUND, 6));
    EXPECT_GT(vesk->feetPosition().z, 9);
    EXPECT_EQ(vesk->standupState, StandUpState::STANDUP);
}

TEST_F(EnemyTest, ClimbsALadderBothWaysFacingItAndCannotBeStoppedOrCatchOnIt) {
    Start(loft);
    // The clips go with the trips as written: the way up to (0, 3, 9) plays "stairs_down", the way
    // back "stairs_up". Going up comes first, because the second trip starts on the loft.
    for (const auto& [goal, clip] : {std::pair{Vec3(0, 3, 9), "stairs_down"}, {Vec3(0), "stairs_up"}}) {
        vesk->AddNoise(goal, 20);
        ASSERT_TRUE(RunUntil([&] { return std::abs(vesk->feetPosition().y - 1.5f) < 0.1f; }, 10));
        EXPECT_EQ(vesk->anim->currentState(), clip);
        // He faces +z, towards the loft, on the way down as well.
        EXPECT_GT(vesk->transform().forward().z, 0.99f);
        // Neither the hit nor the attack may interrupt him halfway. He still has to arrive at the
        // goal.
        vesk->OnGetHit("Piedra");
        vesk->AttackPlayer();
        ASSERT_TRUE(Becomes(LOOKING_AROUND, 12));
        EXPECT_THAT(vesk->feetPosition(), IsNear(goal, 0.7f));
    }
}

TEST_F(EnemyTest, APlantedFootDoesNotSlideInAnyGait) {
    Start();
    for (const auto gait : {VeskAnimation::WALK, VeskAnimation::WALK_FAST, VeskAnimation::RUN}) {
        PutVesk();
        // Far off and loud enough to keep him walking straight ahead while the gait is forced on
        // him.
        vesk->AddNoise({0, 0, 25}, 30);
        RunFor(0.5f);
        vesk->SetAnimation(gait);
        RunFor(1);
        int planted = 0;
        for (int i = 0; i < 120; ++i) {
            const Vec3 before = Joint("FootRight");
            Step();
            const Vec3 after = Joint("FootRight");
            // The foot counts as planted only if it is within 8.1 cm of his soles both before and
            // after the step.
            if (std::max(before.y, after.y) - vesk->feetPosition().y > 0.081f) continue;
            ++planted;
            EXPECT_LT(glm::distance(before, after), 0.004f) << NameOf(gait);
        }
        // Without enough planted steps among the 120, the sliding check would pass without having
        // tested anything.
        EXPECT_GT(planted, 20) << NameOf(gait);
    }
}

TEST_F(EnemyTest, AnEnableZoneStartsHimOnceAndNotDuringTheTutorial) {
    Start(Zone("Street", {10, 0, 0}, "IDLE", "WayPointsZoneEnableVesk: {}"));
    // The order matters: the tutorial must not use up the one start, so the second round still
    // begins it and the third does not.
    for (const auto& [tutorial, starts] : {std::pair{true, false}, {false, true}, {false, false}}) {
        vesk->object().SetActive(false);
        GameManager::instance->tutorialEnabled = tutorial;
        Named("Street").Require<WayPointsZoneBehaviour>().OnPlayerEntered();
        EXPECT_EQ(vesk->object().active(), starts);
    }
}

TEST_F(EnemyTest, PatrolsThroughDoorsGapsAndLaddersForHalfAnHour) {
    // Each enclosed or raised zone has its own kind of passage: a door, a crawl gap or a ladder.
    // If he fails at one of them, its zone stays out of reach.
    Start(roomWithDoor + Zone("Inside", {1, 0, 8}, "LOOKING_AROUND") + Zone("Yard", {-4, 0, -3}, "SLEEP") + R"(
- {name: Den, static: true, Room: {min: [6, -3], max: [12, 3], west: [{kind: crawl, z: 1}]}}
- {name: Loft, static: true, Block: {min: [-14, 0, 5], max: [-8, 3, 11]}}
- {template: places/ladder, at: [-11, 0, 5], yaw: 180}
)" + Zone("DenZone", {9, 0, -1}) +
          Zone("LoftZone", {-10, 3, 8}));
    EXPECT_TRUE(Testing::PatrolsWholeMap());
}

TEST_F(EnemyTest, ThePatrolCheckNamesAZoneThatIsWalledOff) {
    // A window is no way in for him, so the check has to fail and name the zone both as out of
    // reach and as not entered.
    Start(Room("kind: window") + Zone("Inside", {0, 0, 8}) + Zone("Yard", {0, 0, -3}));
    const auto result = Testing::PatrolsWholeMap(2);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("cannot reach Inside"));
    EXPECT_THAT(result.message(), HasSubstr("never enters Inside"));
}

}  // namespace
}  // namespace Game
