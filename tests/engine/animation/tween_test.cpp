/*
 * Checks tweens by starting them on one object, stepping time and comparing its transform at
 * moments where the right value is easy to work out. Callbacks, awaiting tasks, sequences and
 * tweens authored in content are covered as well, with linear easing where a value midway matters.
 */
#include "engine/animation/tween.h"

#include "engine/animation/tween_animation.h"
#include "support/engine_test.h"

namespace Engine {
namespace {

class TweenTest : public Testing::EngineTest {
protected:
    Task<> Await(Tween tween) { co_await tween; }

    // Must stay above thing, which is initialised from it.
    SceneObject& object = Spawn("{name: Thing, yaw: 350}");
    Transform& thing = object.transform();
};

TEST(EasingTest, EveryEaseRunsFromZeroToOneWithoutAJump) {
    for (const Ease ease : AllEnumerators<Ease>()) {
        const Easing easing(ease);
        // Samples a thousandth apart may differ by up to 0.02, which exposes a jump yet leaves
        // room for steep eases.
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR(easing(i / 1000.0f), easing((i + 1) / 1000.0f), 0.02f) << NameOf(ease);
        EXPECT_EQ(easing(0), 0);
        EXPECT_EQ(easing(1), 1);
    }
}

// The object is moved to x 2 during the delay, so half way through the move x is 3; a start noted
// at creation would give 2. From yaw 350 to 30 the short way is 40 degrees, so half the time gives
// 370, which is 10. y keeps its 7 because the move writes x alone.
TEST_F(TweenTest, StartsFromWhereItIsAfterItsDelayAndTurnsTheShortWay) {
    Tweens::MoveLocalX(thing, 4, 1).Eased(Ease::LINEAR).Delayed(1);
    Tweens::Rotate(thing, {0, 30, 0}, 3).Eased(Ease::LINEAR);
    RunFor(0.5f);
    thing.SetLocalPosition({2, 7, 0});
    RunFor(1);
    EXPECT_NEAR(thing.position().x, 3, 0.05f);
    EXPECT_NEAR(thing.euler().y, 10, 0.5f);
    RunFor(1);
    EXPECT_EQ(thing.position(), Vec3(4, 7, 0));
}

// Kill leaves the object where it is and runs just OnKill; Complete jumps to the end value and
// runs both, OnComplete first. Destroying the object runs neither, yet the waiter is still
// released.
TEST_F(TweenTest, EveryEndingReleasesItsWaiterButOnlyCompletionCallsBack) {
    std::string calls;
    const auto start = [&] {
        calls.clear();
        return Await(
            Tweens::MoveLocalY(thing, 1, 1).OnComplete([&] { calls += "complete "; }).OnKill([&] { calls += "kill"; }));
    };
    Task<> waiter = start();
    Tweens::Kill(thing);
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_EQ(calls, "kill");
    EXPECT_EQ(thing.position().y, 0);

    waiter = start();
    Tweens::Complete(thing);
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_EQ(calls, "complete kill");
    EXPECT_EQ(thing.position().y, 1);

    waiter = start();
    object.Destroy();
    Step(2);
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_EQ(calls, "");
}

TEST_F(TweenTest, OnlyARealTimeTweenRunsWhileTheGameIsPaused) {
    Time::SetScale(0);
    Tweens::MoveLocalX(thing, 1, 0.1f);
    Tweens::MoveLocalY(thing, 1, 0.1f).InRealTime();
    // Ten frames are about 0.17 seconds, longer than both tweens.
    Step(10);
    EXPECT_EQ(thing.position(), Vec3(0, 1, 0));
}

// The x tween was started first, so its callback kills the y tween before that has moved. The z
// tween is started after the Kill and survives it, and the exception costs one logged error.
TEST_F(TweenTest, ACallbackMayKillStartOrThrowWithoutDisturbingTheRest) {
    Tweens::MoveLocalX(thing, 1, 0).OnComplete([&] {
        Tweens::Kill(thing);
        Tweens::MoveLocalZ(thing, 1, 0);
        throw std::runtime_error("boom");
    });
    Tweens::MoveLocalY(thing, 1, 0);
    Step(2);
    EXPECT_EQ(thing.position(), Vec3(1, 0, 1));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

// One pass takes three seconds: x and y together, a pause, then x from 2 to 6. The samples fall
// half way through each second, so the fourth, at 3.5 seconds, is already on the way back and
// equals the third.
TEST_F(TweenTest, ASequencePlaysItsPartsInTurnAndGoesBackThroughThem) {
    const auto move = [&](auto axis, float to) { return axis(thing, to, 1).Eased(Ease::LINEAR); };
    const Tween sequence = Tweens::Sequence(*this)
                               .Append(move(Tweens::MoveLocalX, 2))
                               .Join(move(Tweens::MoveLocalY, 4))
                               .AppendInterval(1)
                               .Append(move(Tweens::MoveLocalX, 6))
                               .Looped(2, LoopStyle::BackAndForth);
    RunFor(0.5f);
    for (const Vec3 expected : {Vec3(1, 2, 0), {2, 4, 0}, {4, 4, 0}, {4, 4, 0}, {2, 4, 0}, {1, 2, 0}, {0, 0, 0}}) {
        EXPECT_LT(glm::distance(thing.position(), expected), 0.1f) << fmt::format("{}", expected);
        RunFor(1);
    }
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, AJumpArcsAndShakesLeaveNoTraceEvenWhenCutShort) {
    Tweens::Jump(thing, {2, 0, 0}, 1, 1);
    RunFor(0.5f);
    EXPECT_LT(glm::distance(thing.position(), {1, 1, 0}), 0.05f);
    RunFor(1);
    // The second shake starts while the first still displaces the object. Taking that displaced
    // position as the resting one would leave an offset behind after Kill.
    for (int i = 0; i < 2; ++i) {
        Tweens::Shake(thing, 0.5f, {0, 0.1f, 0});
        Step(4);
    }
    EXPECT_NE(thing.position().y, 0);
    Tweens::Kill(thing);
    EXPECT_LT(glm::distance(thing.position(), {2, 0, 0}), 1e-5f);
}

// The authored target multiplies the resting scale, so 2 becomes 6. A restart while hidden waits
// for activation: after two hidden seconds the icon shows 2, neither the half grown size nor the
// final one.
TEST_F(TweenTest, AnAuthoredTweenRestartsFromTheRestingPoseAlsoWhileHidden) {
    SceneObject& icon = Spawn("{name: Icon, scale: 2, TweenAnimation: {kind: SCALE, to: 3, playOnEnable: false}}");
    auto& animation = icon.Require<TweenAnimation>();
    animation.Restart();
    RunFor(0.5f);
    icon.SetActive(false);
    animation.Restart();
    RunFor(2);
    icon.SetActive(true);
    EXPECT_EQ(icon.transform().localScale(), Vec3(2));
    RunFor(1.1f);
    EXPECT_EQ(icon.transform().localScale(), Vec3(6));
}

}  // namespace
}  // namespace Engine
