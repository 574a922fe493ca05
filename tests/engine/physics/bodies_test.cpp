/*
 * Tests the physics as a game meets it: thrown and resting bodies, layers, ragdolls, queries,
 * triggers and a kart. Scenes are spawned from short YAML texts, the simulation runs for some
 * frames or until a condition holds, and the final poses are compared with values that follow from
 * sizes and speeds. Witness components collect the contact messages as text, and Take hands over
 * what has gathered since the previous call.
 */
#include "engine/core/random.h"
#include "engine/physics/vehicle_controller.h"
#include "support/physics_test.h"

namespace Testing {
namespace {

using namespace Engine;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using Bodies = PhysicsTest;

TEST_F(Bodies, NothingThrownAt40MetresASecondPassesAFiveCentimetreWall) {
    Ground();
    Box("Wall", {0, 5, 5}, {40, 10, 0.05f});
    RandomStream random(3);
    for (const char* collider : {"SphereCollider: {radius: 0.03}", "BoxCollider: {size: [0.09, 0.006, 0.05]}",
                                 "CapsuleCollider: {radius: 0.02, height: 0.7}"}) {
        for (int shot = 0; shot < 12; ++shot) {
            // Doubled braces come out as single ones, while the collider's own text is inserted
            // unchanged.
            SceneObject& thing = Spawn(fmt::format("{{RigidBody: {{}}, {}}}", collider));
            thing.transform().SetPose({0, 2, random.Range(0.0f, 4.0f)}, FromEuler({shot * 31.0f, shot * 17.0f, 0}));
            auto& witness = thing.Add<Witness>();
            // Shots turn up to 55 degrees aside; even then a ball would travel well over 5 metres
            // forwards in the half second that follows.
            thing.Require<RigidBody>().AddImpulse(FromEuler({0, shot * 5.0f, 0}) * Axis::forward * 40.0f);
            RunFor(0.5f);
            EXPECT_LT(thing.transform().position().z, 5) << collider << shot;
            // Without a recorded hit, a shot that fell short would pass as stopped by the wall.
            EXPECT_THAT(witness.Take(), Contains("hit Wall")) << collider << shot;
            thing.Destroy();
            // Destruction waits for the end of the frame, so the step clears the field for the
            // next shot.
            Step();
        }
    }
}

TEST_F(Bodies, AwkwardThingsThrownAboutStayInTheRoomAndOnItsThinFloor) {
    LoadScene("proving_ground");
    RandomStream random(2);
    for (const char* collider : {"CapsuleCollider: {radius: 0.02, height: 0.7}",
                                 "HullCollider: {points: [[0, 0, 0], [0.2, 0, 0], [0, 0.1, 0], [0, 0, 0.15]]}"}) {
        for (int shot = 0; shot < 60; ++shot) {
            SceneObject& thing = Spawn(fmt::format("{{RigidBody: {{}}, {}}}", collider));
            thing.transform().SetPose({-2, 1, 0.28f}, FromEuler({shot * 31.0f, shot * 17.0f, 0}));
            // Yaws from 100 to 260 degrees all point towards negative z, at the wall close behind
            // the starting place. A positive pitch aims down at the floor.
            const Quat aim = FromEuler({random.Range(-40.0f, 60.0f), random.Range(100.0f, 260.0f), 0});
            thing.Require<RigidBody>().AddImpulse(aim * Axis::forward * random.Range(1.0f, 40.0f));
            RunFor(2.5f);
            const Vec3 end = thing.transform().position();
            // An end behind the wall fails on z, and one below the floor fails on y.
            EXPECT_TRUE(end.z > -0.02f && end.y > 0.01f) << fmt::format("{} {} at {}", collider, shot, end);
            thing.Destroy();
            Step();
        }
    }
}

TEST_F(Bodies, AThingThrownAtTheCornerOfADoorwayWithItsMiddleOnTheFaceFallsToTheFloor) {
    // As the hand let a paint gun go at the jamb: its middle a millimetre off the wall's face and just inside its end,
    // moving into the wall and out past its end.
    Ground();
    // Its face lies at z = -0.12 and its end at x = -0.85, so the thing's middle starts 1 mm in
    // front of the one and 1 cm inside the other.
    Box("Wall", {0, 3, 0}, {1.7f, 6, 0.24f});
    SceneObject& thing = Spawn("{RigidBody: {}, BoxCollider: {size: [0.1, 0.28, 0.44]}}");
    thing.transform().SetPose({-0.84f, 1.15f, -0.121f}, Quat(0.864f, 0.281f, -0.399f, 0.124f));
    thing.Require<RigidBody>().SetVelocity({-5.46f, -3.29f, 5.06f});
    RunFor(0.5f);
    EXPECT_LT(thing.transform().position().y, 0.3f);
    // It must also come to rest, not keep trembling against the corner.
    EXPECT_TRUE(RunUntil([&] { return thing.Require<RigidBody>().IsAsleep(); }, 5));
}

TEST_F(Bodies, ADroppedThingTellsBothSidesComesToRestAndFallsWhenItsShelfGoes) {
    Ground();
    SceneObject& shelf = Box("Shelf", {0, 0.95f, 0}, {1, 0.1f, 1});
    // The collider sits on a child while the body is on Tool. At scale 2 the blade is 0.1 thick,
    // so Tool rests 0.05 above the shelf's top at y = 1.
    SceneObject& tool = Spawn(R"(
        {name: Tool, at: [0, 1.55, 0], scale: 2, RigidBody: {bounce: 0},
         children: [{name: Blade, at: [0.05, 0, 0], BoxCollider: {size: [0.2, 0.05, 0.1]}}]})");
    auto& shelfSaw = shelf.Add<Witness>();
    auto& toolSaw = tool.Add<Witness>();
    ASSERT_TRUE(RunUntil([&] { return tool.Require<RigidBody>().IsAsleep(); }, 5));
    EXPECT_THAT(tool.transform().position(), IsNear(Vec3(0, 1.05f, 0), 0.01f));
    // The shelf is told of the child that holds the collider, and the tool's witness hears of hits
    // on that child. With no bounce there is a single hit.
    EXPECT_THAT(shelfSaw.Take(), ElementsAre("hit Blade"));
    EXPECT_THAT(toolSaw.Take(), ElementsAre("hit Shelf"));
    // Half a metre of free fall gives the square root of 2 * 9.81 * 0.5, about 3.13.
    EXPECT_NEAR(toolSaw.impactSpeed, 3.1f, 0.2f);
    EXPECT_THAT(toolSaw.normal, IsNear(Axis::up, 0.01f));

    // The tool is asleep by now and must wake when its support is moved away.
    shelf.transform().SetPosition({5, 1, 0});
    RunFor(1);
    EXPECT_NEAR(tool.transform().position().y, 0.05f, 0.01f);
}

TEST_F(Bodies, AnItemRidesInADrawerAndTheHandAndIsThrownPastItsIgnoredCarrier) {
    Ground();
    SceneObject& drawer = Spawn("{at: [5, 1, 0]}");
    SceneObject& item = Spawn("{name: Item, RigidBody: {kinematic: true, mass: 2}, BoxCollider: {size: 0.2}}", &drawer);
    auto& body = item.Require<RigidBody>();
    auto& collider = item.Require<Collider>();
    RunFor(0.5f);
    drawer.transform().SetPosition({6, 1, 0});
    // The ray looks at the drawer's new place, so it hits only if the collider has followed its
    // parent.
    EXPECT_EQ(Physics::Raycast({6, 3, 0}, -Axis::up, 5)->collider, &collider);

    SceneObject& carrier = Place("proving/walker", {0, 0, 0});
    collider.SetEnabled(false);
    // Set while the collider is switched off, this must still hold when it is switched on again,
    // as the item is then thrown through its carrier.
    Physics::IgnoreCollision(collider, carrier.Require<Collider>());
    item.SetParent(&carrier);
    item.transform().SetLocalPosition({0, 0.6f, -0.5f});
    Step();

    // In the game's order: the collider comes back only after the throw.
    item.SetParent(nullptr);
    body.SetKinematic(false);
    body.AddImpulse({0, 0, 10});
    collider.SetEnabled(true);
    RunFor(0.25f);
    // An impulse of 10 on a mass of 2 gives 5 metres a second, so a quarter of a second leads from
    // -0.5 to 0.75.
    EXPECT_NEAR(item.transform().position().z, 0.75f, 0.1f);

    body.SetKinematic(true);
    const Vec3 held = item.transform().position();
    RunFor(0.5f);
    // Turning kinematic in mid-flight stops the body dead, hence the exact comparison.
    EXPECT_EQ(item.transform().position(), held);
}

TEST_F(Bodies, TheLayerMatrixComesFromTheSettingsAndChangesAtRunTime) {
    Box("Floor", {0, -0.5f, 0}, {4, 1, 4}, "layer: Player");
    const Layer bones = Layer::Named("VeskBone");
    ASSERT_FALSE(Physics::LayersCollide(Layer::Named("Player"), bones));
    // The pair is given in the opposite order to the query above; the order does not matter.
    Physics::SetLayersCollide(bones, Layer::Named("Player"), true);
    SceneObject& bone = Box("Bone", {0, 0.1f, 0}, Vec3(0.2f), "layer: VeskBone, RigidBody: {}");
    RunFor(3);
    EXPECT_NEAR(bone.transform().position().y, 0.1f, 0.01f);
    // The bone is resting on the floor, and the change must let it fall through.
    Physics::SetLayersCollide(bones, Layer::Named("Player"), false);
    RunFor(1);
    EXPECT_LT(bone.transform().position().y, -2);
}

TEST_F(Bodies, ARagdollFallsInOnePieceWithinItsLimitsSleepsAndRepeatsExactly) {
    // Builds and drops the whole ragdoll anew, so that it can be run again after a restart and the
    // end positions compared exactly.
    const auto fall = [this] {
        Ground();
        SceneObject& hips = Place("proving/ragdoll", {0, 1, 0}, 30);
        Step();
        const auto bones = hips.GetAllBelow<RigidBody>();
        std::vector<Vec3> sockets;
        for (const auto& bone : bones) {
            // Where the bone sits on its parent before the fall: the joints may let it turn, but
            // not drift from here by 2 cm.
            sockets.push_back(bone->transform().localPosition());
            bone->SetKinematic(false);
        }
        bones.back()->AddImpulse({5, 0, -25});
        EXPECT_TRUE(RunUntil([&] { return bones[0]->IsAsleep(); }, 10));
        EXPECT_LT(hips.Find("Head")->transform().position().y, 0.5f);
        // The first bone is the one the others hang from, so the joint checks start with the
        // second.
        for (std::size_t i = 1; i < bones.size(); ++i) {
            const Transform& bone = bones[i]->transform();
            const auto& joint = bones[i]->object().Require<Joint>();
            EXPECT_THAT(bone.localPosition(), IsNear(sockets[i], 0.02f)) << bone.object().Path();
            const Vec3 limb = bone.localRotation() * Axis::up;
            // A hinge is held to its upper limit and other joints to their swing, with 5 degrees
            // to spare.
            EXPECT_LT(AngleBetween(limb, Axis::up), (joint.hinge ? joint.hinge->y : joint.swing) + 5);
            // A positive turn about x tips the limb's top forwards.
            if (joint.hinge) EXPECT_GT(limb.z, -0.05f) << bone.object().Path();
        }
        return hips.transform().position();
    };
    const Vec3 first = fall();
    Restart();
    EXPECT_EQ(fall(), first);
}

TEST_F(Bodies, QueriesFindTheFirstShapeOnTheirLayers) {
    // Surrounds the origin, where most of the rays start, and must not be reported by them.
    Spawn("{name: Around, BoxCollider: {size: 1}}");
    Spawn("{name: Zone, at: [1, 0, 0], BoxCollider: {size: 0.5, trigger: true}}");
    Spawn("{name: Ball, at: [2, 0, 0], scale: 0.5, layer: Interactable, SphereCollider: {radius: 0.5}}");
    Spawn("{name: Door, at: [4, 0, 0], yaw: 90, BoxCollider: [{size: [2, 2, 0.2]}, {size: 0.2, center: [0, 3, 0]}]}");
    const auto describe = [](const std::optional<RayHit>& hit) {
        return hit ? fmt::format("{} {:.2f}", hit->collider->object().name, hit->distance) : "nothing";
    };
    const LayerMask scenery = LayerMask::Of({"Default"});
    // The direction's length of 5 does not scale the result: the ball's radius is 0.5 * 0.5 =
    // 0.25, so its surface is 1.75 away.
    EXPECT_EQ(describe(Physics::Raycast({}, {5, 0, 0}, 9)), "Ball 1.75");
    EXPECT_EQ(describe(Physics::Raycast({}, Axis::right, 9, {}, Triggers::Include)), "Zone 0.75");
    // The mask leaves out the ball, and the door's face at 3.9 lies just past the ray's end.
    EXPECT_EQ(describe(Physics::Raycast({}, Axis::right, 3.8f, scenery)), "nothing");
    EXPECT_EQ(describe(Physics::Raycast({0, 3, 0}, Axis::right, 9)), "Door 3.90");
    EXPECT_EQ(Physics::Raycast({}, {1, 0.1f, 0.1f}, 9, scenery)->normal, -Axis::right);
    // The moving box's front starts at 1 + 0.2 = 1.2, which leaves 3.9 - 1.2 = 2.7 to the door. It
    // passes above the ball.
    EXPECT_EQ(describe(Physics::Sweep(Shape::Box({1, 1.1f, 0}, Vec3(0.4f)), Axis::right, 9)), "Door 2.70");
    // The box reaches from 1.2 to 1.8 and so touches the trigger too, which is left out by
    // default.
    EXPECT_THAT(Physics::Overlap(Shape::Box({1.5f, 0, 0}, Vec3(0.6f))), ElementsAre(Named("Ball").Get<Collider>()));
}

class TriggerVolumes : public PhysicsTest {
protected:
    // Has to be declared before zoneSaw, which is initialised from it.
    SceneObject& zone = Spawn("{name: Zone, layer: Volume, BoxCollider: {size: 2, trigger: true}}");
    Witness& zoneSaw = zone.Add<Witness>();
};

TEST_F(TriggerVolumes, BodiesOfEveryKindEnterStayAndExitAndSceneryDoesNot) {
    Ground();
    for (const char* kind : {"CharacterController: {}", "RigidBody: {kinematic: true}, BoxCollider: {}",
                             "RigidBody: {}, BoxCollider: {center: [0, 0.5, 0]}"}) {
        SceneObject& visitor = Spawn(fmt::format("{{name: Visitor, {}}}", kind));
        auto& visitorSaw = visitor.Add<Witness>();
        RunFor(4);
        // After four seconds the visitor is at rest. Counting from here shows that it still gets
        // one stay per frame.
        zoneSaw.stays = 0;
        Step(10);
        EXPECT_EQ(zoneSaw.stays, 10) << kind;
        visitor.transform().SetPosition({5, 0, 0});
        Step();
        // The ground touches the zone as well, but nothing about it may appear in this exact list.
        EXPECT_THAT(zoneSaw.Take(), ElementsAre("enter Visitor", "exit Visitor")) << kind;
        // The visitor may also have collided with the ground, so further messages are allowed
        // here.
        EXPECT_THAT(visitorSaw.Take(), testing::IsSupersetOf({"enter Zone", "exit Zone"})) << kind;
    }
}

TEST_F(TriggerVolumes, SwitchingOffIsSilentAndSwitchingOnEntersAfresh) {
    SceneObject& walker = Place("proving/walker", {0, 0, 0});
    auto& walkerSaw = walker.Add<Witness>();
    Step();
    zoneSaw.Take();
    // Does the same from both sides, first with the visitor's collider and then with the zone's:
    // no exit is told, but a new enter is.
    for (Collider* collider : {walker.Get<Collider>(), zone.Get<Collider>()}) {
        collider->SetEnabled(false);
        Step();
        EXPECT_THAT(zoneSaw.Take(), IsEmpty());
        collider->SetEnabled(true);
        Step();
        EXPECT_THAT(zoneSaw.Take(), ElementsAre("enter Walker"));
    }
    // Off and on again within one frame still counts as a fresh entry.
    walker.SetActive(false);
    walker.SetActive(true);
    Step();
    EXPECT_THAT(zoneSaw.Take(), ElementsAre("enter Walker"));
    walkerSaw.Take();
    // The walker gets no exit from a destroyed zone. Only walkerSaw is asked from here on, as
    // zoneSaw refers to a part of the zone.
    zone.Destroy();
    Step(2);
    EXPECT_THAT(walkerSaw.Take(), IsEmpty());
}

TEST_F(TriggerVolumes, AThinOneCatchesAFastBallOnceWhenItSwitchesItselfOffInTheCallback) {
    SceneObject& pane = Spawn("{name: Pane, at: [0, 9, 5.1], BoxCollider: {size: [2, 2, 0.02], trigger: true}}");
    auto& paneSaw = pane.Add<Witness>();
    // Changes the scene in the middle of the physics callbacks. Both balls reach the pane
    // together, and once the first has switched it off the second may not be reported.
    paneSaw.react = [&](Collider& other) {
        pane.SetActive(false);
        other.object().Destroy();
    };
    for (const float x : {0.0f, 0.5f}) {
        Spawn(fmt::format("{{name: Ball, at: [{}, 9, 0], RigidBody: {{}}, SphereCollider: {{radius: 0.03}}}}", x))
            .Require<RigidBody>()
            .SetVelocity({0, 0, 40});
    }
    RunFor(0.5f);
    EXPECT_THAT(paneSaw.Take(), ElementsAre("enter Ball"));
    EXPECT_EQ(paneSaw.stays, 0);
}

class Kart : public PhysicsTest {
protected:
    /// With one stick axis for both pedals.
    void Drive(float steering, float forward, float seconds) {
        kart.Move(steering, forward, forward, 0);
        RunFor(seconds);
    }
    Vec3 position() const { return kart.transform().position(); }

    // Members are built in this order, so the ground is there before the kart is placed on it.
    SceneObject& ground = Ground();
    VehicleController& kart = Place("proving/kart", {0, 0, 0}).Require<VehicleController>();
};

TEST_F(Kart, AcceleratesOverAKerbSteersBrakesReversesAndParks) {
    Box("Kerb", {0, 0.06f, 6}, {6, 0.12f, 2});
    Drive(0, 1, 1.2f);
    EXPECT_GT(kart.currentSpeed(), 13);
    Drive(0, 1, 2);
    // The speed levels off at 20, in spite of the kerb crossed on the way.
    EXPECT_NEAR(kart.currentSpeed(), 20, 0.1f);
    EXPECT_GT(position().z, 12);
    Drive(1, 1, 0.8f);
    EXPECT_GT(kart.transform().forward().x, 0.9f);
    Drive(0, -1, 2);
    // The velocity along the kart's forward axis carries a sign, so -2.5 means that it has stopped
    // and is now reversing.
    EXPECT_NEAR(glm::dot(kart.object().Require<RigidBody>().velocity(), kart.transform().forward()), -2.5f, 0.05f);
    Drive(0, 0, 4);
    EXPECT_TRUE(kart.object().Require<RigidBody>().IsAsleep());
    EXPECT_NEAR(position().y, 0, 0.01f);
}

TEST_F(Kart, GlancesOffAWallAndReversesOutOfACorner) {
    Box("Side", {2, 1, 10}, {0.2f, 2, 40});
    Box("End", {0, 1, 14}, {10, 2, 0.2f});
    kart.transform().SetEuler({0, 50, 0});
    Drive(0, 1, 6);
    // Set off at 50 degrees into the side wall, the kart reaches the end wall only if it slides
    // along instead of sticking.
    EXPECT_GT(position().z, 12.5f);
    EXPECT_LT(kart.currentSpeed(), 2);
    Drive(0, -1, 2);
    EXPECT_LT(position().z, 10);
    // Pushing into the corner for seconds must not have tipped it.
    EXPECT_THAT(kart.transform().up(), IsNear(Axis::up, 1e-4f));
}

TEST_F(Kart, ACharacterThatItRunsIntoLearnsTheSpeedOfTheImpact) {
    float speed = 0;
    Place("proving/walker", {0, 0, 12}).Add<Witness>().react = [&](Collider&) {
        // Keeps the first impact alone. It must be close to the top speed of 20, so the callback
        // sees the speed from before the collision slows the kart.
        if (speed == 0) speed = kart.currentSpeed();
    };
    Drive(0, 1, 4);
    EXPECT_GT(speed, 19);
}

}  // namespace
}  // namespace Testing
