/*
 * Drives the engine's scene system with YAML texts written inside the tests, either spawned
 * directly or saved as content and loaded by name. Probe is a component whose callbacks write to
 * the log, so the order of life cycle steps can be compared as plain lines. Loading, spawning or
 * Step advances the engine, and the expectations then read the log, the refs, the poses or the
 * text of a thrown error.
 */
#include "engine/core/random.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// CROSS is set to 5, so ASLEEP counts on to 6; the template test casts to int to see that number.
NAMED_ENUM(Mood, CALM, CROSS = 5, ASLEEP);

/// Logs its life cycle.
class Probe : public Component {
public:
    // These strings are the keys that the YAML in the tests uses, so renaming one breaks the
    // spawned texts and the expected error messages.
    void Describe(Fields& fields) override {
        fields("mood", mood);
        fields("size", size);
        fields("label", label);
        fields("other", other);
        fields("throws", throws);
    }

    Mood mood = Mood::CALM;
    float size = 1;
    std::string label;
    // YAML gives an object's name here, which is resolved to that object's Probe. Left out, it
    // stays null, and the exception test relies on that.
    Ref<Probe> other;
    bool throws = false;

private:
    // Gives lines such as "Old create", which the tests compare word for word.
    void Note(const char* step) const { Log::Info("{} {}", object().name, step); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    void OnUpdate() override {
        // With other left null this access throws, so the "update" line below is not logged for
        // that frame.
        if (throws) other->size = 2;
        Note("update");
    }
};

class SceneTest : public Testing::EngineTest {
protected:
    // Probe has to be registered before a test body reads YAML that names it.
    SceneTest() { types().Add<Probe>(); }
};

MATCHER_P(Near, expected, "") {
    return glm::distance(arg, expected) < 1e-3f;
}

TEST_F(SceneTest, ALoadDestroysTheOldThenCreatesEnablesAnnouncesAndStarts) {
    Spawn("{name: Old, Probe: {}}");
    // Kept is a child when its parent is persisted and becomes a root afterwards. It must still
    // outlive the load, so leaving the parent may not undo the persistence.
    const Ref<SceneObject> kept = Scenes::Create("Kept", &Scenes::Create("Keeper"));
    kept->parent()->Persist();
    kept->SetParent(nullptr);
    WriteContent("scenes/next.yaml",
                 "[{name: A, Probe: {}}, {name: B, Probe: {}}, {name: Off, active: false, Probe: {}}]");
    // Writes the announcement into the same log as the callbacks, which shows it falling after the
    // last enable and before the first start.
    Scenes::Loaded().Subscribe(this, [](const SceneInfo& scene) { Log::Info("loaded {}", scene.name); });
    LoadScene("next");
    // Old has no start or update because no frame ran between its spawn and the load. Both new
    // probes are created before either is enabled, and the inactive Off logs nothing at all. The
    // update and late lines show that LoadScene also runs a frame.
    EXPECT_THAT(LogLines(), ElementsAre("Old create", "Old enable", "Old disable", "Old destroy", "A create",
                                        "B create", "A enable", "B enable", "loaded next", "A start", "B start",
                                        "A update", "B update", "A late", "B late"));
    EXPECT_TRUE(kept);
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndNullsEveryRef) {
    SceneObject& parent = Spawn("{name: Parent, children: [{name: Child, Probe: {}}]}");
    const Ref<Probe> probe = parent.GetBelow<Probe>();
    parent.Destroy();
    // Child is now doomed twice, through its parent and by itself, yet "Child destroy" may be
    // logged once only.
    probe->object().Destroy();
    EXPECT_TRUE(probe);
    Step();
    EXPECT_FALSE(probe);
    EXPECT_THROW(probe->size = 1, NullReference);
    EXPECT_EQ(CountLogged("Child destroy"), 1);
}

TEST_F(SceneTest, AnExceptionInOneComponentDoesNotStopTheFrame) {
    Spawn("{name: Yard, children: [{name: Broken, Probe: {throws: true}}, {name: Sound, Probe: {}}]}");
    Step();
    // The error names the component type and the object's full path. Broken misses its update but
    // still gets its late update, and its sibling is not affected.
    EXPECT_THAT(TakeErrors(), ElementsAre("Probe on Yard/Broken: followed a null reference to Probe"));
    EXPECT_EQ(CountLogged("Sound update"), 1);
    EXPECT_EQ(CountLogged("Broken late"), 1);
}

TEST_F(SceneTest, PosesFollowTheHandednessAndSurviveANewParent) {
    EXPECT_THAT(FromEuler({0, 90, 0}) * Axis::forward, Near(Axis::right));
    EXPECT_THAT(FromEuler({90, 0, 0}) * Axis::forward, Near(-Axis::up));
    // Angles come back between 0 and 360: -30 becomes 330 and -100 becomes 260.
    EXPECT_THAT(ToEuler(FromEuler({-30, -100, 20})), Near(Vec3(330, 260, 20)));
    // Looking up by 45 degrees is a pitch of -45, read as 315, and facing right is a yaw of 90.
    EXPECT_THAT(ToEuler(LookRotation({1, 1, 0})), Near(Vec3(315, 90, 0)));

    SceneObject& van = Spawn("{at: [10, 0, 0], yaw: 90, scale: 2}");
    SceneObject& item = Spawn("{at: [12, 1, 0]}");
    // The new parent must leave the world pose alone. The offset of (2, 1, 0) lies along the van's
    // forward axis at yaw 90, and its scale of 2 halves it, which gives (0, 0.5, 1) locally.
    item.SetParent(&van);
    EXPECT_THAT(item.transform().localPosition(), Near(Vec3(0, 0.5f, 1)));
    EXPECT_THAT(item.transform().scale(), Near(Vec3(1)));
    // With the yaw gone, the local (0, 0.5, 1) doubles to (0, 1, 2) and is added to the van's (10,
    // 0, 0).
    van.transform().SetEuler({0, 0, 0});
    EXPECT_THAT(item.transform().position(), Near(Vec3(10, 1, 2)));
}

TEST_F(SceneTest, TemplatesNestAndTakeParametersOverridesAndCopies) {
    // The default of half is computed from height, so a caller that passes height alone changes
    // both: 4 gives a half of 2 and a Cap at 2 + 0.5 = 2.5.
    WriteContent("templates/post.yaml", R"(
parameters: {height: 2, half: =$height / 2, paint: red}
Probe: {size: $height, label: "${paint}_post", other: Cap}
children: [{name: Cap, at: [0, =$half + 0.5, 0], Probe: {mood: CROSS, size: 3}}]
)");
    // Right adds paint to the height that both copies share. Of the three pickets the last has
    // moved two steps, to x = 1, and turned twice, to 10 + 2 * 5 = 20 degrees.
    WriteContent("templates/gate.yaml", R"(
children:
  - {template: post, with: {height: 4}, copies: [{name: Left}, {name: Right, with: {paint: green}}]}
  - {name: Picket, yaw: 10, repeat: {count: 3, step: [0.5, 0, 0], turn: 5}}
)");
    // The override path starts below the root and changes the mood alone: Right's Cap keeps its
    // size of 3, and Left's Cap stays CROSS.
    const SceneObject& gate = Spawn("{template: gate, overrides: {Right/Cap: {Probe: {mood: ASLEEP}}}}");

    const Probe& right = gate.Find("Right")->Require<Probe>();
    EXPECT_EQ(right.size, 4);
    EXPECT_EQ(right.label, "green_post");
    // The name Cap is looked up within the copy itself, so Right does not end up with Left's Cap.
    EXPECT_EQ(right.other->object().Path(), "gate/Right/Cap");
    EXPECT_EQ(static_cast<int>(right.other->mood), 6);
    EXPECT_EQ(right.other->size, 3);
    EXPECT_EQ(right.other->transform().position().y, 2.5f);
    EXPECT_EQ(gate.Find("Left/Cap")->Require<Probe>().mood, Mood::CROSS);
    EXPECT_THAT(gate.children().back()->transform().position(), Near(Vec3(1, 0, 0)));
    EXPECT_NEAR(gate.children().back()->transform().euler().y, 20, 1e-3);
}

TEST_F(SceneTest, BadContentNamesItsFileAndLineAndWhatWasExpected) {
    WriteContent("templates/loop.yaml", "\nchildren: [{template: loop}]");
    const std::pair<const char*, const char*> cases[] = {
        {"Prob: {}", "expected one of Probe"},
        {"Probe: {sise: 2}", "unknown field 'sise'; expected one of size"},
        {"Probe: {size: big}", "expected a number, found 'big'"},
        {"Probe: {mood: GLAD}", "expected one of CALM"},
        {"Probe: {other: Nobody}", "expected an object 'Nobody'"},
        {"Probe: {other: Plain}\n  children: [{name: Plain}]", "to have a Probe"},
        {"Probe: {other: Twin}\n  children: [{name: Twin}, {name: Twin}]", "expected one object"},
        {"Probe: 3", "expected a map"},
        {"at: [1, 2]", "expected 3 numbers"},
        {"at: =1 +", "expected a number"},
        {"tag: Lava", "unknown tag"},
        {"layer: Attic", "unknown layer"},
        {"template: nowhere", "'nowhere'"},
        {"template: loop", "contains itself"},
        {"name: Again", "given twice"},
        {"at: [1, 2, 3}", "flow"},
    };
    int number = 0;
    for (const auto& [line, expected] : cases) {
        const std::string scene = fmt::format("bad{}", ++number);
        WriteContent("scenes/" + scene + ".yaml", fmt::format("- name: Thing\n  {}\n", line));
        EXPECT_THAT([&] { LoadScene(scene); },
                    testing::ThrowsMessage<ContentError>(AllOf(HasSubstr(".yaml:2: "), HasSubstr(expected))))
            << line;
        // A load that fails must not leave half-built objects behind.
        EXPECT_TRUE(Scenes::Roots().empty()) << line;
    }
    EXPECT_THAT([&] { LoadScene("gone"); },
                testing::ThrowsMessage<ContentError>(HasSubstr("scenes/gone.yaml: this content file is missing")));
}

TEST_F(SceneTest, ACurvePassesThroughItsKeysWithoutOvershooting) {
    const auto curve = Read<Curve>(Data::Parse("[[0, 0], [0.1, 1], [1, 1], [2, 0]]"));
    EXPECT_FLOAT_EQ(curve.Evaluate(0.1f), 1);
    // Runs a second past the keys at both ends. The tolerance keeps values between 0 and 1, give
    // or take 0.00001; the steep rise that meets a flat stretch at 0.1 is where a smooth curve
    // would easily overshoot.
    for (float time = -1; time < 3; time += 0.01f)
        EXPECT_THAT(curve.Evaluate(time), testing::FloatNear(0.5f, 0.50001f));
    EXPECT_FLOAT_EQ(Curve({{-1, -1}, {1, 1}}).Evaluate(0.25f), 0.25f);
}

TEST_F(SceneTest, ASeedRepeatsARun) {
    const auto draw = [this](std::uint64_t seed) {
        Restart([seed](RuntimeOptions& options) { options.seed = seed; });
        // Three draws make it very unlikely that seeds 7 and 8 agree by chance.
        return std::vector{Random::Range(0, 1000), Random::Range(0, 1000), Random::Range(0, 1000)};
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

}  // namespace
