/*
 * Checks clips, animator states, limbs and timelines by spawning objects from inline YAML,
 * stepping at sixty frames a second and comparing transforms with values worked out by hand.
 * SpawnFigure supplies a figure with an Arm and five states, and SpawnTimeline adds a cut scene
 * that drives that figure along with its own children. Events and signals end up in an EventLog on
 * the object concerned, which a test empties with Take.
 */
#include "engine/animation/animator.h"

#include "engine/animation/timeline_player.h"
#include "support/engine_test.h"
#include "support/sound_log.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct EventLog : Component, IAnimationEventListener {
    // Returning false marks the event as not handled, which the odd state uses to provoke a logged
    // error.
    bool OnAnimationEvent(std::string_view name) override {
        names.emplace_back(name);
        return name != "Unknown";
    }

    std::vector<std::string> Take() { return std::exchange(names, {}); }

    std::vector<std::string> names;
};

class AnimationTest : public Testing::EngineTest {
protected:
    AnimationTest() { types().Add<EventLog>(); }

    // The Arm rests at y 1 and stand has no track for it, so going back to stand shows the rest
    // pose. point plays a 4 second clip at speed 2 and so lasts 2 seconds; slide moves the Arm by
    // 1 along z each second.
    SceneObject& SpawnFigure() {
        return Spawn(R"(
            name: Figure
            EventLog: {}
            children: [{name: Arm, at: [0, 1, 0]}]
            Animator:
              states:
                start: stand
                parameters: {Speed: 0}
                states:
                  stand: {clip: {length: 1, loop: true}, transitions: [{to: walk, when: [{parameter: Speed, above: 0.1}]}]}
                  walk: {clip: {length: 1, loop: true, events: {0: Left, 0.5: Right}}, speedParameter: Speed}
                  point: {clip: {length: 4, tracks: {Arm: {x: 2}}, events: {4: Done}}, speed: 2, next: stand}
                  slide: {clip: {length: 8, tracks: {Arm: {z: [0, 8], ease: LINEAR}}}}
                  odd: {clip: {length: 1, events: {0: Unknown}}})");
    }

    // Spawns the figure first, since the timeline refers to /Figure. The timeline's object starts
    // inactive, so a test activates it before playing.
    TimelinePlayer& SpawnTimeline() {
        SpawnFigure();
        return Spawn(R"(
            name: CutScene
            active: false
            EventLog: {}
            children: [{name: Van}, {name: Eye, at: [4, 0, -4]}, {name: Sign}]
            TimelinePlayer:
              duration: 4
              tracks:
                Eye: {lookAt: Van}
                Van: {at: [[0, 0, 0], [4, 0, 0]], ease: LINEAR, faceTravel: true}
                Sign: {active: {0: false, 3: true}}
              animators: {/Figure: {1: slide}}
              sounds: [{time: 0, sound: van_engine, until: 3}, {time: 1, sound: owl}]
              signals: [{time: 0, signal: First}, {time: 1, signal: Second}, {time: 4, signal: Last}])")
            .Require<TimelinePlayer>();
    }

    static Vec3 Position(std::string_view name) { return Named(name).transform().position(); }
};

// Samples B's track in a two second clip. In a loop, a list spreads its values around the round
// and returns to the first: [0, 4] is 4 at one second and half way back, at 2, after 3.5 seconds.
// The mirrored case runs half a round ahead, reads 3 from Other's [1, 3] and negates it. IN_QUAD
// half way gives a quarter of 4, which is 1.
TEST_F(AnimationTest, KeysAreHeldEasedWrappedAndMirrored) {
    const struct {
        const char* track;
        bool loop;
        float seconds, x;
    } cases[] = {
        {"{x: {1: 3, 2: 5}}", false, 0.5f, 3},
        {"{x: {0: 0, 0.5: 4, 1.5: 4, 2: 9}}", false, 1, 4},
        {"{x: {0: 0, 2: {to: 4, ease: IN_QUAD}}}", false, 1, 1},
        {"{x: [0, 4], ease: STEP}", false, 1.5f, 0},
        {"{x: [0, 4]}", true, 3.5f, 2},
        {"{x: {0: 0, 2: 360}, ease: LINEAR}", true, 2.5f, 90},
        {"{offset: [2, 0, 0]}", false, 1, 12},
        {"{like: Other, mirror: true, phase: 0.5}", true, 2, -3},
    };
    for (const auto& [track, loop, seconds, x] : cases) {
        SceneObject& object = Spawn(
            fmt::format("{{name: A, children: [{{name: Other}}, {{name: B, at: [10, 0, 0]}}], ClipPlayer: {{clip: "
                        "{{length: 2, loop: {}, tracks: {{Other: {{x: [1, 3]}}, B: {}}}}}}}}}",
                        loop, track));
        Step(static_cast<int>(seconds * 60));
        EXPECT_NEAR(object.Find("B")->transform().localPosition().x, x, 0.01f) << track;
    }
}

// second brings its own x keys, so none of first's remain: with merged keys x would have reached 9
// after one second instead of staying at 5. y is not redefined and keeps its 2.
TEST_F(AnimationTest, AClipReplacesTheChannelsOfItsBaseWhole) {
    WriteContent("animations/clips/test.yaml", R"(
        first: {length: 1, tracks: {.: {x: {0: 1, 1: 9}, y: 2}}}
        second: {base: first, tracks: {.: {x: {0: 5}}}})");
    Spawn("{name: A, ClipPlayer: {clip: second}}");
    RunFor(1.1f);
    EXPECT_EQ(Position("A"), Vec3(5, 2, 0));
}

TEST_F(AnimationTest, AStateFadesInRunsItsLengthAndGivesTheRestPoseBack) {
    SceneObject& figure = SpawnFigure();
    auto& animator = figure.Require<Animator>();
    animator.CrossFade("point", 1);
    EXPECT_EQ(animator.currentStateLength(), 2);
    RunFor(0.5f);
    // Half way through the fade the Arm is half way from 0 to the clip's 2.
    EXPECT_NEAR(Position("Arm").x, 1, 0.06f);

    animator.CrossFade("point", 1);
    Step();
    EXPECT_NEAR(Position("Arm").x, 1, 0.06f) << "an interrupted fade must not jump";
    RunFor(2.4f);
    EXPECT_EQ(animator.currentState(), "stand");
    EXPECT_EQ(Position("Arm"), Vec3(0, 1, 0));
    // The first run was cut off after half a second, before the event at the clip's end, so Done
    // comes from the second run alone.
    EXPECT_THAT(figure.Require<EventLog>().Take(), ElementsAre("Done"));
}

// At speed 2, 1.1 seconds cover 2.2 rounds, which meet 0 three times and 0.5 twice. At speed -1
// the clip runs back from about 0.2 through 0 and then 0.5, so Left again comes before Right. walk
// has no transition out, so a Speed below stand's threshold does not end it.
TEST_F(AnimationTest, LoopEventsComeOnceARoundAtTheParametersSpeedInEitherDirection) {
    SceneObject& figure = SpawnFigure();
    auto& animator = figure.Require<Animator>();
    auto& log = figure.Require<EventLog>();
    animator.SetFloat("Speed", 2);
    RunFor(1.1f);
    EXPECT_THAT(log.Take(), ElementsAre("Left", "Right", "Left", "Right", "Left"));
    animator.SetFloat("Speed", -1);
    RunFor(1);
    EXPECT_THAT(log.Take(), ElementsAre("Left", "Right"));

    animator.Play("odd");
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Unknown")));
    EXPECT_THROW(animator.Play("fly"), std::invalid_argument);
}

// The two parts are 0.5 and 0.4 long and the goal is about 0.73 away, so it can be reached with a
// bent joint. Multiplying Shin's z by bend lets one check serve both sides.
TEST_F(AnimationTest, ALimbReachesItsTargetWithTheJointOnTheSideAskedFor) {
    for (const float bend : {1.0f, -1.0f}) {
        SceneObject& body = Spawn(fmt::format(R"(
            name: Body
            Animator: {{states: {{start: still, states: {{still: {{clip: {{length: 1}}}}}}}}}}
            children:
              - {{name: Goal, at: [0.2, -0.7, 0.1]}}
              - name: Thigh
                Limb: {{middle: Shin, end: Foot, target: Goal, bend: [0, 0, {}]}}
                children: [{{name: Shin, at: [0, -0.5, 0], children: [{{name: Foot, at: [0, -0.4, 0]}}]}}])",
                                              bend));
        Step();
        EXPECT_LT(glm::distance(body.Find("Foot")->transform().position(), {0.2f, -0.7f, 0.1f}), 0.001f);
        EXPECT_GT(body.Find("Shin")->transform().position().z * bend, 0.15f);
    }
}

TEST_F(AnimationTest, ATimelinePlaysAllItsTracksAndStopsAtItsEnd) {
    Testing::SoundLog sounds;
    TimelinePlayer& timeline = SpawnTimeline();
    timeline.object().SetActive(true);
    timeline.Play();
    RunFor(2);
    EXPECT_NEAR(Position("Van").x, 2, 0.05f);
    EXPECT_NEAR(Named("Van").transform().euler().y, 90, 0.1f);
    // slide starts at second 1 and moves 1 a second, so it has covered 1 by now.
    EXPECT_NEAR(Position("Arm").z, 1, 0.05f);
    EXPECT_FALSE(Named("Sign").active());
    RunFor(2.1f);
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_FALSE(Audio::IsPlaying("van_engine"));
    // Eye stands at x 4, z -4, so it looks straight along z once Van has stopped at x 4.
    EXPECT_NEAR(Named("Eye").transform().forward().z, 1, 1e-4f);
    EXPECT_THAT(sounds.Take(), ElementsAre("van_engine", "owl"));
    // Last lies exactly on the duration and must still be sent.
    EXPECT_THAT(timeline.object().Require<EventLog>().Take(), ElementsAre("First", "Second", "Last"));
}

TEST_F(AnimationTest, SeekingGivesThePoseOfThatMomentAndPassesOverCues) {
    Testing::SoundLog sounds;
    TimelinePlayer& timeline = SpawnTimeline();
    timeline.object().SetActive(true);
    timeline.SetTime(2);
    timeline.Play();
    Step(2);
    // Second 2 lies within van_engine's span of 0 to 3, so that sound is started late, while owl
    // at 1 was jumped over and stays silent.
    EXPECT_THAT(sounds.Take(), ElementsAre("van_engine"));

    timeline.SetTime(timeline.duration() + 0.05f);
    timeline.Evaluate();
    EXPECT_EQ(Position("Van").x, 4);
    // A time past the end counts as 4, so slide has run for 3 seconds and not 3.05.
    EXPECT_NEAR(Position("Arm").z, 3, 1e-4f);
    EXPECT_TRUE(Named("Sign").active());
    Step();
    EXPECT_FALSE(Audio::IsPlaying("van_engine"));
    EXPECT_THAT(timeline.object().Require<EventLog>().Take(), IsEmpty());
}

TEST_F(AnimationTest, MistakesInContentAreRefusedWhenItLoads) {
    const std::pair<const char*, const char*> cases[] = {
        {"ClipPlayer: {clip: {length: 1, tracks: {Nobody: {x: 1}}}}", "Nobody"},
        {"ClipPlayer: {clip: {length: 1, tracks: {.: {pich: 1}}}}", "pich"},
        {"ClipPlayer: {clip: {length: 1, tracks: {.: {x: {2: 1}}}}}", "a time from 0 to 1"},
        {"ClipPlayer: {clip: {length: 1, tracks: {.: {x: {1: 1, 0.5: 2}}}}}", "rising order"},
        {"ClipPlayer: {clip: {length: 1, tracks: {.: {fov: 40}}}}", "Camera"},
        {"Animator: {states: {start: a, states: {a: {clip: {length: 1}, next: b}}}}", "unknown state 'b'"},
        {"TimelinePlayer: {duration: 1, animators: {.: {0: walk}}}", "Animator"},
        {"TimelinePlayer: {duration: 1, signals: [{time: 0, signal: Go}]}", "take signals"},
    };
    for (const auto& [component, message] : cases) {
        EXPECT_THAT([&] { Spawn(fmt::format("{{name: A, {}}}", component)); },
                    testing::ThrowsMessage<ContentError>(HasSubstr(message)));
    }
}

}  // namespace
}  // namespace Engine
