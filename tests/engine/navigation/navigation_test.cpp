/*
 * Tests path finding on its own and then an agent that walks the paths. The first group builds
 * small scenes, asks NavMesh for paths and judges their corners, length and completeness. The
 * second loads a prepared scene and sends a Rambler about it: SetDestination leads to
 * OnPathComputed, to a CommitPose for the movement and finally to OnDestinationReached, whose
 * counters the tests wait for.
 */
#include "engine/core/random.h"
#include "engine/navigation/path_agent.h"
#include "support/physics_test.h"

namespace Testing {
namespace {

using namespace Engine;

// One crawling corner is enough to mark the whole path.
bool Crawls(const NavPath& path) {
    return std::ranges::any_of(path.corners, &NavPath::Corner::crawl);
}

using Paths = PhysicsTest;

TEST_F(Paths, ADoorwayIsOpenBesideItsOpenLeafHoweverItLiesOnTheGrid) {
    Ground();
    std::vector<SceneObject*> pens;
    RandomStream random(5);
    for (int i = 0; i < 49; ++i) {
        // A walled pen whose front wall leaves a gap from x = -0.5 to 0.5. The leaf hangs at the
        // gap's left end; turned by -90 degrees it points into the pen, and at 0 it fills the gap.
        SceneObject& pen = Spawn(R"(
            BoxCollider:
              - {size: [4, 2, 0.2], center: [0, 1, 4]}
              - {size: [0.2, 2, 4], center: [-2, 1, 2]}
              - {size: [0.2, 2, 4], center: [2, 1, 2]}
              - {size: [1.5, 2, 0.2], center: [-1.25, 1, 0]}
              - {size: [1.5, 2, 0.2], center: [1.25, 1, 0]}
            children:
              - {name: Leaf, at: [-0.5, 0, 0], yaw: -90, NavMeshCut: {size: [1, 2, 0.06], center: [0.5, 1, 0]}})");
        // Seven rows of seven, 10 apart, each shifted by a random fraction of a metre so that the
        // doorways fall differently on the mesh's grid.
        const Vec3 at(i % 7 * 10 - 30 + random.Value(), 0, i / 7 * 10 - 30 + random.Value());
        // An even i gives a multiple of 90 degrees, so those pens lie square to the grid, while
        // the odd ones are turned at random.
        pen.transform().SetPose(at, FromEuler({0, i % 2 ? random.Range(0.0f, 360.0f) : i * 45.0f, 0}));
        pens.push_back(&pen);
    }
    auto& mesh = Spawn("NavMesh: {size: [80, 10, 80]}").Require<NavMesh>();
    const auto countOpen = [&] {
        // Gives the mesh a few frames to take in leaves that have just turned.
        Step(4);
        return std::ranges::count_if(pens, [&](const SceneObject* pen) {
            // From a metre in front of the doorway to two metres inside the pen.
            return mesh.FindPath(pen->transform().ToWorld({0, 0, -1}), pen->transform().ToWorld({0, 0, 2})).complete;
        });
    };
    EXPECT_EQ(countOpen(), 49);
    // Closing the leaves must bar every pen, which also shows that the first count did not come
    // from paths leaking through walls.
    for (SceneObject* pen : pens) pen->Find("Leaf")->transform().SetLocalEuler(Vec3(0));
    EXPECT_EQ(countOpen(), 0);
}

TEST_F(Paths, OpenGroundIsCrossedInOneLineAndOnlyFixedThingsAreInTheWay) {
    Ground();
    // This box and the next three stand exactly on the line from (-20, -8) to (20, 8). Each is
    // left out of the mesh for a different reason: its tag, its rigid body, being inactive, or
    // navigation set to Never.
    Box("Door", {-10, 1, -4}, Vec3(2), "tag: Door");
    Box("Crate", {0, 1, 0}, Vec3(2), "RigidBody: {kinematic: true}");
    Box("Hidden", {10, 1, 4}, Vec3(2), "active: false");
    Spawn("{at: [5, 1, 2], BoxCollider: {size: 2, navigation: Never}}");
    // Always counts even though the object is inactive, so the path from x = -2 to 2 has to go
    // round it and becomes longer than 5 instead of 4.
    Spawn("{at: [0, 1, 20], active: false, BoxCollider: {size: 2, navigation: Always}}");
    auto& mesh = Spawn("NavMesh: {}").Require<NavMesh>();
    // Two corners are the start and the end, hence a straight line.
    EXPECT_EQ(mesh.FindPath({-20, 0, -8}, {20, 0, 8}).corners.size(), 2);
    EXPECT_GT(mesh.FindPath({-2, 0, 20}, {2, 0, 20}).Length(), 5);
    EXPECT_FALSE(mesh.NearestPoint({0, 0.5f, 20}, 1)) << "a solid has no inside";
    EXPECT_FALSE(mesh.FindPath({0, 9, 0}, {5, 0, 0}).found());
}

TEST_F(Paths, AStepOnlyALittleTooHighIsJoinedByTheMeshButCannotBeClimbed) {
    Ground();
    // A pallet and, on it, a carton: the carton's top is 0.38 above the pallet, more than a step.
    Box("Pallet", {0, 0.08f, 0}, {3, 0.16f, 3});
    Box("Carton", {0, 0.35f, 0.5f}, {1.2f, 0.38f, 1.2f});
    Box("Crate", {6, 0.15f, 0}, {2, 0.3f, 2});
    auto& mesh = Spawn("NavMesh: {size: [20, 10, 20]}").Require<NavMesh>();
    const LayerMask ground = LayerMask::All();
    const NavPath toCarton = mesh.FindPath({0, 0, -5}, {0, 0.54f, 0.5f});
    ASSERT_TRUE(toCarton.complete) << "the mesh has a way up";
    // A complete path need not be walkable: the mesh joins the carton's top, but the rise of 0.38
    // is too high for a step.
    EXPECT_FALSE(toCarton.Climbable(ground));
    EXPECT_TRUE(mesh.FindPath({0, 0, -5}, {6, 0.3f, 0}).Climbable(ground)) << "a step up onto a low crate";
    // The height limits the way up only, so the same carton can be left again.
    EXPECT_TRUE(mesh.FindPath({0, 0.54f, 0.5f}, {0, 0, -5}).Climbable(ground)) << "stepping down";

    const auto spots = mesh.SpotsNear({0, 0, -5}, {6, 0.3f, 0}, 1.5f, 1, 0.25f);
    ASSERT_FALSE(spots.empty());
    // The radius is measured on the ground plane, without regard to height.
    for (const NavMesh::Spot& spot : spots) EXPECT_LE(glm::length(Flat(spot.point - Vec3(6, 0.3f, 0))), 1.5f);
    EXPECT_TRUE(std::ranges::any_of(spots, [](const NavMesh::Spot& spot) { return spot.point.y > 0.25f; }))
        << "the crate's top";
    // The start lies outside the mesh, which ends 10 from the middle, so no spot can be reached
    // from it.
    EXPECT_TRUE(mesh.SpotsNear({30, 0, 30}, {6, 0.3f, 0}, 1.5f, 1, 0.25f).empty()) << "from off the mesh";
}

/// Crouches for crawls, as the enemy does, and counts its steps.
class Rambler : public PathAgent {
public:
    int paths = 0;
    int arrivals = 0;
    // When false, the computed movement is dropped and the object stays where it is.
    bool commits = true;
    // When false, the agent keeps its standing height even on a path that needs crawling.
    bool crouches = true;
    bool crawled = false;
    bool climbed = false;

protected:
    void OnPathComputed(const NavPath& path) override {
        PathAgent::OnPathComputed(path);
        ++paths;
        const bool low = crouches && Crawls(path);
        crawled |= low;
        // The size is set for the whole path as soon as it is computed, not on arrival at the low
        // part. The standing values equal those that the agent is spawned with.
        controller().SetHeight(low ? 0.4f : 1.55f);
        controller().SetCenter({0, low ? 0.28f : 0.75f, 0});
    }

    void OnDestinationReached() override {
        ++arrivals;
        PathAgent::OnDestinationReached();
    }

    void CommitPose(Vec3 position, Quat rotation) override {
        // Being on a link is a passing state, so it is gathered at every pose until GoTo clears
        // it.
        climbed |= traversingLink();
        if (commits) PathAgent::CommitPose(position, rotation);
    }
};

class Agent : public PhysicsTest {
protected:
    Agent() {
        LoadScene("proving_ground");
        // As when it stands open.
        Named("Door").Require<Collider>().SetTrigger(true);
        agent = Spawn("{layer: Vesk, at: [2, 0, 1], CharacterController: {height: 1.55, center: [0, 0.75, 0]}}")
                    .Add<Rambler>();
        agent->maxSpeed = 2.8f;
    }

    /// The seconds that it took.
    double GoTo(Vec3 destination) {
        const double start = Time::Now();
        // Taken before the new destination is set, so an earlier arrival cannot end the wait.
        const int arrivals = agent->arrivals;
        agent->crawled = agent->climbed = false;
        agent->SetDestination(destination);
        EXPECT_TRUE(RunUntil([&] { return agent->arrivals > arrivals; }, 60)) << fmt::format("{}", destination);
        return Time::Now() - start;
    }

    Ref<Rambler> agent;
    const Vec3 inRoom{-2, 0, 4};
    const Vec3 onRoof{-2, 2.8f, 4};
};

TEST_F(Agent, GoesRoundACutByTheCrawlGapAndThroughItOnceItIsOff) {
    GoTo(inRoom);
    EXPECT_THAT(agent->feetPosition(), IsNear(inRoom, 0.31f));
    EXPECT_TRUE(agent->crawled);
    // With crawling ruled out there is no complete way, so the gap is the sole way round the
    // closed door.
    EXPECT_FALSE(NavMesh::Current()->FindPath(inRoom, {2, 0, 1}, {.crawling = false}).complete);

    Named("Door").Require<NavMeshCut>().SetEnabled(false);
    // The direct way is 5 metres, under 2 seconds at full speed; a detour through the gap would
    // not fit the limit.
    EXPECT_LT(GoTo({2, 0, 1}), 3.5);
    EXPECT_FALSE(agent->crawled);
}

TEST_F(Agent, ADoorDoesNotBarItsDoorwayWhileItSwingsOpen) {
    SceneObject& door = Named("Door");
    door.Require<NavMeshCut>().SetEnabled(false);
    Step();
    door.Require<NavMeshCut>().SetEnabled(true);
    for (int step = 1; step < 40; ++step) {
        // Three degrees a frame reach -90 at step 30, and the remaining frames check the leaf at
        // rest.
        door.transform().SetLocalEuler({0, std::max(step * -3.0f, -90.0f), 0});
        Step();
        // The straight line measures 3.5, so half a metre of detour is allowed while the leaf
        // moves.
        ASSERT_LT(NavMesh::Current()->FindPath({1.5f, 0, 4}, inRoom).Length(), 4) << step;
    }
    // Two points a metre apart, on either side of the leaf: once it has settled it is an obstacle
    // again.
    EXPECT_GT(NavMesh::Current()->FindPath({-0.5f, 0, 3}, {-0.5f, 0, 4}).Length(), 1.8f) << "round the open leaf";
}

TEST_F(Agent, ClimbsTheLadderAndTheStairsBothWays) {
    agent->SetDestination(onRoof);
    Step();
    // A link still lies ahead, so this is not yet the last part.
    EXPECT_FALSE(agent->onLastPathPart());
    ASSERT_TRUE(RunUntil([&] { return agent->traversingLink(); }));
    // While on the ladder the agent already steers for its top, near the roof's 2.8.
    EXPECT_GT(agent->steeringTarget().y, 2.7f);
    GoTo(onRoof);
    EXPECT_THAT(agent->feetPosition(), IsNear(onRoof, 0.31f));
    EXPECT_TRUE(agent->onLastPathPart());

    const Vec3 landing(8, 1.6f, 12);
    EXPECT_LT(GoTo(landing), 14);
    // GoTo cleared the flag, so it was set again on the way down from the roof.
    EXPECT_TRUE(agent->climbed);
    EXPECT_THAT(agent->feetPosition(), IsNear(landing, 0.31f));
    EXPECT_LT(GoTo({8, 0, 5}), 4);

    Named("Ladder").SetActive(false);
    EXPECT_FALSE(NavMesh::Current()->FindPath({2, 0, 1}, onRoof).complete);
}

TEST_F(Agent, GoesToTheNearestPointOfAPlaceThatCannotBeReached) {
    GoTo({-13, 3, -10});
    EXPECT_THAT(agent->feetPosition(), IsNear(Vec3(-13.8f, 0, -10), 0.4f));
    // An arrival is reported even though the path ends short of the wish.
    EXPECT_FALSE(agent->path().complete);
    GoTo({-60, 0, -10});
    EXPECT_THAT(agent->feetPosition(), IsNear(Vec3(-19.7f, 0, -10), 0.4f));
    RunFor(2);
    // Standing at the nearest point for two more seconds must not count as arriving again.
    EXPECT_EQ(agent->arrivals, 2);
}

TEST_F(Agent, IsHeldUpByNoCornerCrateOrKartOnManyRandomWays) {
    Named("Door").Require<NavMeshCut>().SetEnabled(false);
    RandomStream random(11);
    for (int way = 0; way < 120; ++way) {
        // Every ninth way may lead as far as z = -14; the others stay above -2.
        const Vec3 wanted(random.Range(-10.0f, 13.0f), random.Range(0.0f, 2.0f),
                          random.Range(way % 9 ? -2.0f : -14.0f, 13.0f));
        const NavPath path = NavMesh::Current()->FindPath(agent->feetPosition(), wanted);
        ASSERT_TRUE(path.found());
        // Allows 30 percent more than the time at full speed, plus 2 seconds: 14 metres may take 5
        // * 1.3 + 2 = 8.5 seconds.
        EXPECT_LT(GoTo(wanted), path.Length() / 2.8f * 1.3f + 2) << fmt::format("way {} to {}", way, wanted);
    }
}

TEST_F(Agent, InTheEndSqueezesPastWhatItCannotGetRound) {
    agent->crouches = false;
    agent->transform().SetPosition({-4, 0, 10});
    // Five metres take under 2 seconds unhindered, so more than 4 shows that the agent was really
    // held up before it got through.
    EXPECT_GT(GoTo({-4, 0, 5}), 4);
    EXPECT_THAT(agent->feetPosition(), IsNear(Vec3(-4, 0, 5), 0.31f));
}

TEST_F(Agent, SearchesWhileItMayNotMoveAndLeavesItsObjectAloneWithoutTheCommit) {
    agent->canMove = agent->canSearch = false;
    agent->SetDestination({2, 0, -8});
    RunFor(1);
    EXPECT_EQ(agent->paths, 0);
    agent->canSearch = true;
    RunFor(1);
    // Searching does not depend on moving: one path is computed even though canMove is still
    // false.
    EXPECT_EQ(agent->paths, 1);

    agent->canMove = agent->isStopped = true;
    RunFor(1);
    // Now the agent moves in its own reckoning, but the override drops each pose. The position
    // check below covers this second and the stopped one before it.
    agent->isStopped = agent->commits = false;
    RunFor(1);
    EXPECT_THAT(agent->feetPosition(), IsNear(Vec3(2, 0, 1), 0.01f));
    agent->commits = true;
    GoTo({2, 0, -8});
    // The way led from z = 1 to -8, so the agent ends up facing backwards.
    EXPECT_THAT(agent->transform().forward(), IsNear(-Axis::forward, 0.05f));
}

}  // namespace
}  // namespace Testing
