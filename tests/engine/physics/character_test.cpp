/*
 * Drives a CharacterController over boxes and through the proving_ground scene and checks where
 * its feet end up. The tests place a walker, move it through Walk or directly through Move, and
 * compare feet() with a position that follows from speed, time and the obstacles. Walk makes one
 * Move per time step, so the step length decides how far the walker jumps at once.
 */
#include "engine/core/random.h"
#include "support/physics_test.h"

namespace Testing {
namespace {

using namespace Engine;
using testing::ElementsAre;

class Character : public PhysicsTest {
protected:
    CharacterController& Walker(Vec3 at) { return Place("proving/walker", at).Require<CharacterController>(); }

    /// As the player moves: with a constant fall.
    static void Walk(CharacterController& walker, Vec3 velocity, float seconds, float step = frame) {
        // The half step of margin keeps rounding in the summed time from adding or losing a step.
        // The fall has a fixed speed and does not build up: a step of 0.1 s goes down 0.98 m.
        for (float time = 0; time < seconds - step / 2; time += step) walker.Move((velocity - Axis::up * 9.8f) * step);
    }
};

TEST_F(Character, ClimbsStepsUpToItsOffsetAtAnyPace) {
    Ground();
    const struct {
        float height, speed, step;
        bool climbs;
    } cases[] = {{0.35f, 4, frame, true},
                 {0.35f, 0.3f, 1 / 240.0f, true},
                 {0.02f, 1, frame, true},
                 {0.5f, 4, frame, false},
                 {0.38f, 4, 0.1f, false}};
    float x = 0;
    for (const auto& [height, speed, step, climbs] : cases) {
        // The box reaches from z 1 to z 5 and the walk covers speed * 2 / speed = 2 m, so a walker
        // that climbs ends 1 m past the front edge.
        Box("Step", {x += 5, height / 2, 3}, {3, height, 4});
        CharacterController& walker = Walker({x, 0, 0});
        Walk(walker, {0, 0, speed}, 2 / speed, step);
        EXPECT_NEAR(walker.feet().y, climbs ? height : 0, 0.01f) << height << " m at " << speed;
        EXPECT_TRUE(walker.isGrounded());
    }
}

TEST_F(Character, WalksUpAndStandsOnAGentleSlopeButNotOnASteepOne) {
    Ground();
    for (const auto& [x, pitch] : {std::pair(0.0f, 40), std::pair(10.0f, 60)}) {
        Box("Slope", {x, 0, 2}, {4, 0.1f, 12}, fmt::format("rotation: [{}, 0, 0]", -pitch));
        CharacterController& walker = Walker({x, 0, 0});
        Walk(walker, {0, 0, 4}, 1);
        const Vec3 reached = walker.feet();
        EXPECT_EQ(reached.y > 0.1f, pitch == 40) << reached.y;
        // A second of falling without walking must not make it slide, on either slope.
        Walk(walker, Vec3(0), 1);
        EXPECT_THAT(walker.feet(), IsNear(reached, 1e-3f));
    }
}

TEST_F(Character, SlidesAlongAWallOfManyPiecesWithoutCatchingOnTheSeams) {
    Ground();
    for (float z = 0; z < 10; ++z) Box("Wall", {0.5f, 1, z}, {0.2f, 2, 1});
    CharacterController& walker = Walker({0, 0, 0});
    Walk(walker, {3, 0, 2}, 4);
    // The wall's face is at x 0.4 and stops only the sideways motion. Along the wall the walker
    // still has to cover 2 * 4 = 8 m; a catch on a seam would leave z short.
    EXPECT_THAT(walker.feet(), IsNear(Vec3(0.1f, 0, 8), 0.02f));
}

TEST_F(Character, RestsInAnAcuteCornerAndWalksOutAgain) {
    LoadScene("proving_ground");
    CharacterController& walker = Walker({-7.6f, 0.1f, 4.5f});
    Walk(walker, {0, 0, -4}, 2);
    const Vec3 cornered = walker.feet();
    EXPECT_LT(cornered.z, 2.5f);
    // Pushing on into the corner must not make it creep or jitter.
    Walk(walker, {0, 0, -4}, 0.5f);
    EXPECT_THAT(walker.feet(), IsNear(cornered, 1e-3f));
    Walk(walker, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(walker.feet().z, cornered.z + 2, 0.01f);
}

TEST_F(Character, NeverLeavesTheRoomInTenMinutesOfRandomMovement) {
    LoadScene("proving_ground");
    CharacterController& walker = Walker({-4, 0.1f, 4});
    RandomStream random(7);
    float covered = 0;
    for (int second = 0; second < 600; ++second) {
        const Vec3 before = walker.feet();
        const Vec3 velocity = FromEuler({0, random.Range(0.0f, 360.0f), 0}) * Axis::forward * random.Range(0.5f, 8.0f);
        // Every fifth second runs in steps of 0.2 s, so that a single Move covers up to 8 * 0.2 =
        // 1.6 m.
        Walk(walker, velocity, 1, second % 5 == 0 ? 0.2f : frame);
        const Vec3 feet = walker.feet();
        ASSERT_TRUE(feet.x > -7.71f && feet.x < -0.2f && feet.z > 0.29f && feet.z < 7.8f && feet.y > 0.015f)
            << fmt::format("{} after {} s", feet, second);
        covered += glm::distance(before, feet);
    }
    EXPECT_GT(covered, 1000) << "it got stuck";
}

TEST_F(Character, CrawlsThroughAGapAndIsPutBesideItWhenItStandsUpHalfUnder) {
    LoadScene("proving_ground");
    CharacterController& walker = Walker({-4, 0.1f, 7});
    const auto setHeight = [&](float height) {
        walker.SetHeight(height);
        // With the centre at half the height, the bottom of the shape stays where it was when the
        // height changes.
        walker.SetCenter({0, height / 2, 0});
    };
    setHeight(0.3f);
    Walk(walker, {0, 0, 1}, 1.25f);
    EXPECT_NEAR(walker.feet().z, 8.25f, 0.01f);
    setHeight(0.9f);
    Walk(walker, Vec3(0), 0.2f);
    EXPECT_NEAR(walker.feet().z, 8.55f, 0.05f);
    EXPECT_NEAR(walker.feet().y, 0, 0.01f);
}

TEST_F(Character, ASwingingDoorPushesItAsideButNeverThroughAWall) {
    LoadScene("proving_ground");
    CharacterController& walker = Walker({-0.35f, 0.1f, 4});
    for (float yaw = 0; yaw > -170; yaw -= 3) {
        Named("Door").transform().SetLocalEuler({0, yaw, 0});
        // The walker has no motion of its own but the fall, so all it moves sideways comes from
        // the door.
        Walk(walker, Vec3(0), frame);
        ASSERT_LT(walker.feet().x, -0.25f) << yaw;
        ASSERT_NEAR(walker.feet().y, 0.02f, 0.02f) << yaw;
    }
    const Vec3 pushed = walker.feet();
    EXPECT_GT(glm::distance(pushed, Vec3(-0.35f, 0, 4)), 0.5f);
    Walk(walker, {-1, 0, 0}, 1);
    EXPECT_LT(walker.feet().x, pushed.x - 0.9f);
}

TEST_F(Character, ReportsWhatItTouchesWithTheGroundLastAndWorksAfterATeleport) {
    Ground();
    Box("Wall", {20, 1, 1}, {2, 2, 0.2f});
    CharacterController& walker = Walker({0, 0, 0});
    Spawn("{name: Head, SphereCollider: {radius: 0.5}}", &walker.object());
    auto& witness = walker.object().Add<Witness>();

    walker.SetEnabled(false);
    walker.transform().SetPosition({20, -0.2f, 0.5f});
    // A disabled walker must ignore this. Had it moved to z -0.5, the next Move could not end at z
    // 0.6.
    walker.Move({0, 0, -1});
    walker.SetEnabled(true);
    walker.Move({0, -0.1f, 0.2f});
    // The wall's face at z 0.9 stops it short of 0.5 + 0.2 = 0.7, and from 0.2 m below the ground
    // it comes up to y 0.
    EXPECT_THAT(walker.feet(), IsNear(Vec3(20, 0, 0.6f), 0.01f));
    // The list is exact, so the walker's own Head must not be reported.
    EXPECT_THAT(witness.Take(), ElementsAre("touch Wall", "touch Ground"));
}

}  // namespace
}  // namespace Testing
