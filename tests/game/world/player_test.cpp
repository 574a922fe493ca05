/*
 * Checks how the player's body moves and what it sets off: walking, crawling, climbing, hiding,
 * riding, steps, the sense of being chased and ambient zones. Most tests push raw key or mouse
 * input, let simulated time run, and compare the body's place, eye height or sounds with fixed
 * numbers. Others set fields of the player or of Vesk directly to reach a state without playing up
 * to it. A key pushed down stays down until its release is pushed, so the input of one step can
 * reach into the next.
 */
#include "engine/physics/vehicle_controller.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/world/custom_ambient_audio.h"
#include "game/world/kart_controller.h"
#include "game/world/world_test.h"

namespace Game {
namespace {

using PlayerBody = WorldTest;

TEST_F(PlayerBody, WalkingAndLookingFeelTheSameAtAnyFrameRate) {
    Play();
    for (const int rate : {30, 60, 144}) {
        SCOPED_TRACE(rate);
        // Advances one frame of the rate under test, so that a loop of 2 * rate frames lasts 2 s
        // at each rate: 60 frames at 30, 288 at 144. The same 8 m and 5 steps are then expected of
        // all three.
        const auto step = [rate] { Runtime::Current().Step(1.0f / rate); };
        Stand({0, 0, 0});
        LookAt({0, 1.275f, 10});

        SoundLog sounds;
        Input::Push(Raw::KeyChange{Key::W, true});
        for (int i = 0; i < 2 * rate; ++i) step();
        EXPECT_THAT(Feet(), IsNear(Vec3(0, 0, 8), 0.05f));
        EXPECT_EQ(sounds.Count("hardSurface_step"), 5);
        EXPECT_NEAR(glm::distance(player().mainCam->position(), player().eyes->position()), 0.27, 0.04);
        Input::Push(Raw::KeyChange{Key::W, false});

        for (int i = 0; i < rate; ++i) {
            // Divided by the rate, so that one second adds up to the same movement however many
            // frames share it. The 500 across comes to a yaw of 60, and the 9000 is far more than
            // the pitch can follow, so it must stop at 88.
            Input::Push(Raw::MouseMove{{}, Vec2(500, -9000) / static_cast<float>(rate)});
            step();
        }
        RunFor(0.6f);
        // The yaw is compared through DeltaAngle, since the same direction can be given as angles
        // a full turn apart.
        EXPECT_THAT(look().transform().euler(), testing::Truly([](Vec3 angles) {
                        return std::abs(angles.x - 88) < 0.1f && std::abs(DeltaAngle(angles.y, 60)) < 0.2f;
                    }));
    }
}

TEST_F(PlayerBody, CrawlsThroughAGapQuietlyAndCannotStandUpInIt) {
    Play();
    // The underside is at 1.72 - 1 = 0.72: too low for a standing player, whose eyes are at 1.28,
    // and high enough for a crawling one, whose eyes are at 0.53. It covers z 1.5 to 2.5, hence
    // the limit of 1.5 for walking up to it.
    Spawn("{at: [0, 1.72, 2], BoxCollider: {size: [6, 2, 1]}}");
    Hold(Key::W, 1);
    EXPECT_LT(Feet().z, 1.5f);
    EXPECT_NEAR(player().eyes->position().y, 1.28, 0.03);

    SoundLog sounds;
    Press(Key::Q);
    Hold(Key::W, 0.6f);
    // Asks to stand up while still under the box. The request must be refused, leaving the eyes at
    // crawling height.
    Press(Key::Q);
    EXPECT_FALSE(player().standup);
    EXPECT_NEAR(player().eyes->position().y, 0.53, 0.03);
    ASSERT_GT(sounds.Count("hardSurface_step"), 0);
    EXPECT_EQ(sounds.started.back().volume, 0.5f);

    // With the head clear but the back still under the edge.
    Stand({0, 0, 2.55f});
    Press(Key::Q);
    RunFor(0.5f);
    EXPECT_TRUE(player().standup);
    // The edge is at z 2.5 and the player rose at 2.55, so standing up has to push the body
    // forward to clear it.
    EXPECT_THAT(Feet(), IsNear(Vec3(0, 0, 2.8f), 0.06f));
}

TEST_F(PlayerBody, StoppedInMidStrideMakesNoMoreSteps) {
    Play();
    Input::Push(Raw::KeyChange{Key::W, true});
    RunFor(1);
    // The key is still down, so this flag is all that stops the walk. The log opens 0.3 s later
    // and leaves out a step that was already falling.
    player().canMove = false;
    RunFor(0.3f);
    SoundLog sounds;
    RunFor(2);
    EXPECT_EQ(sounds.Count("hardSurface_step"), 0);
}

TEST_F(PlayerBody, ClimbsALadderBothWaysAndVaultsAFenceInEitherPosture) {
    Play();
    Spawn("{at: [0, 1.5, 4], BoxCollider: {size: [4, 3, 4]}}");
    Spawn("{template: places/ladder, at: [0, 0, 2], yaw: 180}");
    LookAt({0, 6, 4});
    // Held through both climbs: only the look changes, first up at the top of the box, at y 3, and
    // then back to the ground. RunUntil gives up after 5 s if the player gets stuck.
    Input::Push(Raw::KeyChange{Key::W, true});
    ASSERT_TRUE(RunUntil([] { return Feet().z > 3; }, 5));
    EXPECT_NEAR(Feet().y, 3, 0.05);
    LookAt({0, 0, 0});
    ASSERT_TRUE(RunUntil([] { return Feet().z < 0; }, 5));
    Hold(Key::W, 0.2f);
    EXPECT_FALSE(player().onLadder);
    EXPECT_NEAR(Feet().y, 0, 0.05);

    Spawn(
        "{at: [10, 0.55, 0], BoxCollider: {size: [6, 1.1, 0.1]}, children: [{template: places/fence_jump, at: [0, "
        "-0.55, 0]}]}");
    Stand({10, 0, -1});
    // The fence is at z 0 and the first vault starts at -1, so it ends at 0.9 and the second one
    // comes back to -0.9. Q changes the posture in between, and the height must come out of each
    // vault as it went in.
    for (const float side : {0.9f, -0.9f}) {
        const float height = player().controller->height();
        UseAt({10, 0.6f, 0});
        RunFor(1.5f);
        EXPECT_THAT(Feet(), IsNear(Vec3(10, 0, side), 0.05f));
        EXPECT_EQ(player().controller->height(), height);
        Press(Key::Q);
        RunFor(0.5f);
    }
}

TEST_F(PlayerBody, HidingTakesTheHeadOutOfSightAndStepsOutOnToTheGround) {
    Play();
    Spawn("{template: places/hiding_crate, at: [0, 0, 3], yaw: 180}");
    // Looks from 3 m to the side, just below eye level, straight through where the head should be.
    // Something nearer, such as the side of the crate, takes the hit instead and makes this false.
    const auto headInSight = [] {
        const Vec3 underEyes = player().eyes->position() - Vec3(0, 0.1f, 0);
        const auto hit = Physics::Raycast(underEyes + Vec3(3, 0, 0), {-1, 0, 0}, 4);
        return hit && hit->collider->tag() == "Player";
    };
    // Pressed 3 m away from the crate, where it must do nothing.
    Press(Key::E);
    EXPECT_FALSE(player().isHidden);
    EXPECT_TRUE(headInSight());

    Hold(Key::W, 1);
    Press(Key::E);
    RunFor(1);
    EXPECT_TRUE(player().isHidden);
    EXPECT_FALSE(headInSight());
    EXPECT_NEAR(look().transform().position().z, 3, 0.1);

    Press(Key::E);
    // Comes out in front of the crate, turned away from it, so that walking on leads towards -z.
    EXPECT_THAT(Feet(), IsNear(Vec3(0, 0, 1.8f), 0.03f));
    EXPECT_TRUE(headInSight());
    Hold(Key::W, 1);
    EXPECT_LT(Feet().z, 0) << "facing away from the crate";
    EXPECT_FALSE(hud().hideButton->active());
}

TEST_F(PlayerBody, RidesWithTheKartAndOutlivesTheMapAfterGettingOff) {
    Play(GameScene::ALMACEN);
    auto& kart = Make<KartController>(R"(
{template: proving/kart, at: [5, 0, 0], yaw: 90, KartController: {camPosition: ., playerPosition: ., child: Smoke},
 children: [{name: Smoke}]})");
    // Does by hand what getting on involves: the car is set before the look and the kart are told
    // to start. Getting off tells the same two in the same order.
    player().car = kart.object().Require<VehicleController>();
    player().onCar = true;
    look().StartKart();
    kart.OnStartControlling();
    Hold(Key::W, 2);
    EXPECT_GT(look().transform().position().x, 9);
    Hold(Key::S, 0.5f);

    look().LeaveKart();
    kart.OnStopControlling();
    RunFor(1);
    // The kart was facing +x, so a step to the right leads towards -z. This shows that the body
    // walks on its own again, on the ground and at standing eye height.
    Hold(Key::D, 1);
    EXPECT_NEAR(Feet().y, 0, 0.03);
    EXPECT_LT(Feet().z, -3);
    EXPECT_NEAR(player().eyes->position().y, 1.28, 0.03);
    TravelTo(GameScene::PARQUE);
    EXPECT_TRUE(PlayerController::instance && SimpleSmoothMouseLook::instance);
}

TEST_F(PlayerBody, NoticesAChaseOnlyInViewAndForgetsItElevenSecondsAfterTheLastSight) {
    Play();
    VeskBehaviour& vesk = *VeskBehaviour::instance;
    // Behind the player, and otherwise chasing in full sight, so that the view is the one thing
    // missing. The later look at (3, 1, -5) leaves him about 31 degrees off centre, which is
    // enough to notice him.
    vesk.transform().SetPosition({0, 0, -5});
    vesk.ghost = false;
    vesk.canSeePlayer = true;
    vesk.state = VeskState::FOLLOWING_PLAYER;
    RunFor(1);
    EXPECT_FALSE(player().knowFollowedByEnemie);

    LookAt({3, 1, -5});
    EXPECT_TRUE(player().knowFollowedByEnemie);
    // The 11 s count from here: still known after 10.5 s, forgotten after 11.5 s.
    vesk.canSeePlayer = false;
    RunFor(10.5f);
    EXPECT_TRUE(player().knowFollowedByEnemie);
    RunFor(1);
    EXPECT_FALSE(player().knowFollowedByEnemie);
}

TEST_F(PlayerBody, AnAmbientZoneFollowsTheBodyThroughItsPartsHidingAndTraversals) {
    Play();
    SoundLog sounds;
    auto& zone = Make<CustomAmbientAudio>(R"(
{template: places/ambient, with: {sound: amb_shed, width: 4, length: 4, fade: 1},
 children: [{template: places/ambient_part, at: [3.5, 0, 0]}]})");
    // The controller is off during the move, so the body leaves one place and appears in another
    // without crossing the edge between them. The count has to be right again 0.2 s after it is
    // back on.
    const auto goUnseenTo = [&](Vec3 place) {
        player().controller->SetEnabled(false);
        RunFor(0.5f);
        Stand(place);
        player().controller->SetEnabled(true);
        RunFor(0.2f);
    };

    // The count is of overlaps, not a yes or no. At 1.9 the zone and its part are both touched,
    // and at 4 the part alone still holds, so passing from one to the other does not silence the
    // sound.
    const struct {
        float x;
        int count;
    } way[] = {{0, 2}, {1, 2}, {1.9f, 3}, {4, 1}, {9, 0}, {0, 2}};
    for (const auto& [x, count] : way) {
        goUnseenTo({x, 0, 0});
        EXPECT_EQ(zone.zoneCount, count) << x;
    }
    RunFor(2);
    EXPECT_EQ(zone.state(), AmbientSoundState::PLAYING);
    EXPECT_EQ(zone.currentSound.volume(), 1);
    // The stay at x 9 lasts about 0.7 s, 0.2 after arriving and 0.5 before the next move. That is
    // less than the fade of 1 s, so the sound must swell again instead of starting anew.
    EXPECT_EQ(sounds.Count("amb_shed"), 1) << "back before it had faded out";

    // A second's walk leads past the zone's edge at z 2, and the 1.2 s that follow outlast the
    // fade.
    Hold(Key::W, 1);
    RunFor(1.2f);
    EXPECT_EQ(zone.state(), AmbientSoundState::NONE);
    EXPECT_FALSE(Audio::IsPlaying("amb_shed"));
}

}  // namespace
}  // namespace Game
