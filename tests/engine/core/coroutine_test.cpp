/*
 * Tests routines, tasks, waits, delayed calls, posted work and events by letting coroutines write
 * what happens to them into a shared list of steps. Actor offers the coroutines; the tests start
 * them, step frames, stop, destroy or cancel things midway and compare the list, in which unwound
 * marks the moment a coroutine's frame lets go of its locals.
 */
#include <thread>

#include "support/engine_test.h"

namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;

/// Notes that a coroutine's frame was unwound.
struct Unwound {
    ~Unwound() { steps.push_back("unwound"); }
    std::vector<std::string>& steps;
};

class Actor : public Component {
public:
    explicit Actor(std::vector<std::string>& steps) : steps(steps) {}

    // Name and callback are taken by value because the coroutine outlives the call: its frame
    // keeps copies for the later frames. inBetween runs after the first wait and before the name
    // is noted, so a test can interfere at that point.
    Routine Tick(std::string name, std::function<void()> inBetween = {}) {
        const Unwound unwound{steps};
        co_await NextFrame();
        if (inBetween) inBetween();
        steps.push_back(name);
        co_await NextFrame();
        steps.push_back(name + " again");
    }

    Routine Outer() {
        try {
            co_await Tick("inner", [] { throw std::runtime_error("from within"); });
        } catch (const std::runtime_error& error) {
            steps.push_back(error.what());
        }
    }

    Task<int> Answer(float seconds) {
        const Unwound unwound{steps};
        co_await WaitSeconds(seconds);
        co_return 42;
    }

    // Turns the outcome of another task into a step: its number, or cancelled if it ended without
    // a result.
    Task<> Note(Task<int> task) {
        try {
            steps.push_back(std::to_string(co_await task));
        } catch (const OperationCancelled&) {
            steps.push_back("cancelled");
        }
    }

    Task<> After(Wait wait, std::string name) {
        co_await wait;
        steps.push_back(name);
    }

    Task<> Fail() {
        co_await NextFrame();
        throw std::runtime_error("nobody awaits this");
    }

    std::vector<std::string>& steps;
};

// The steps outlive the runtime, whose shutdown still unwinds coroutines.
struct Steps {
    std::vector<std::string> steps;
};

// Steps must remain the first base: bases are destroyed in reverse order, so the list is still
// there while the engine shuts down.
class Coroutines : public Steps, public Testing::EngineTest {
protected:
    Actor& NewActor() { return Scenes::Create("Actor").Add<Actor>(steps); }
};

TEST_F(Coroutines, ARoutineThatStopsAllRunsOnToItsNextWait) {
    Actor& actor = NewActor();
    actor.StartRoutine(actor.Tick("first", [&] { actor.StopAllRoutines(); }));
    actor.StartRoutine(actor.Tick("sibling"));
    Step(3);
    // The sibling is unwound at once, inside the call. The routine that made the call still notes
    // its name and goes at its next wait, so first again never appears.
    EXPECT_THAT(steps, ElementsAre("unwound", "first", "unwound"));
}

TEST_F(Coroutines, ARoutineMayDestroyOrDeactivateItsOwnObject) {
    for (const bool destroy : {true, false}) {
        steps.clear();
        const Ref<Actor> actor = NewActor();
        actor->StartRoutine(
            actor->Tick("last", [&] { destroy ? actor->object().Destroy() : actor->object().SetActive(false); }));
        Step(3);
        EXPECT_THAT(steps, ElementsAre("last", "unwound"));
        // A destroyed object empties the Ref, while a deactivated one leaves it valid.
        EXPECT_EQ(!actor, destroy);
    }
}

TEST_F(Coroutines, RoutinesStopByNameOrHandleAndNestedOnesPassErrorsUp) {
    Actor& actor = NewActor();
    actor.StartRoutine("named", actor.Tick("named"));
    RoutineHandle handle = actor.StartRoutine(actor.Tick("held"));
    actor.StartRoutine(actor.Outer());
    actor.StopRoutine("named");
    handle.Stop();
    // Drops the unwound marks left by the two stopped routines, so what follows comes from the
    // nested one.
    steps.clear();
    Step(3);
    // inner is missing because the callback throws before the name is noted; Tick is unwound
    // before Outer catches the error.
    EXPECT_THAT(steps, ElementsAre("unwound", "from within"));
}

TEST_F(Coroutines, ATaskOutlivesDeactivationAndEndsCancelledWithItsOwner) {
    Actor& waiter = NewActor();
    Actor& inactive = NewActor();
    Actor& doomed = NewActor();
    waiter.Note(inactive.Answer(1));
    waiter.Note(doomed.Answer(1));
    doomed.Note(doomed.Answer(1));
    inactive.object().SetActive(false);
    doomed.object().Destroy();
    RunFor(2);
    // Destroying doomed ends both of its answers: waiter hears of the first as cancelled, while
    // doomed's own Note is gone with it and adds nothing. The inactive actor's task runs on, and
    // its locals are released before the waiter resumes with 42.
    EXPECT_THAT(steps, ElementsAre("unwound", "cancelled", "unwound", "unwound", "42"));
}

TEST_F(Coroutines, ACompletionSourceCompletesOnceAndCancelsWhenAbandoned) {
    Actor& actor = NewActor();
    const CompletionSource<int> source;
    actor.Note(source.task());
    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_FALSE(source.TrySetResult(8));
    actor.Note(source.task());
    // The temporary source dies at the end of this statement without a result, which cancels its
    // task.
    actor.Note(CompletionSource<int>().task());
    EXPECT_THAT(steps, ElementsAre("7", "7", "cancelled"));
}

TEST_F(Coroutines, GameTimeWaitsFreezeWhileRealTimeOnesRun) {
    Actor& actor = NewActor();
    for (const bool byHold : {false, true}) {
        steps.clear();
        std::optional<Time::Hold> hold;
        // The cast to void gives both branches the same type, as the conditional operator
        // requires.
        byHold ? void(hold.emplace()) : Time::SetScale(0);
        actor.After(WaitSeconds(1), "game");
        actor.After(WaitRealSeconds(1), "real");
        actor.CallLater("Call", 1, [&] { steps.push_back("call"); });
        RunFor(5);
        EXPECT_THAT(steps, ElementsAre("real"));

        hold.reset();
        Time::SetScale(1);
        // A second is sixty frames, so nothing is due at the 59th. In the 60th the delayed call
        // comes before the waiting coroutine.
        Step(59);
        EXPECT_THAT(steps, ElementsAre("real"));
        Step();
        EXPECT_THAT(steps, ElementsAre("real", "call", "game"));
    }
}

TEST_F(Coroutines, ATokenEndsAWaitWithoutAnError) {
    CancellationSource source;
    const Task<> task = NewActor().After(WaitRealSeconds(1, source.token()), "never");
    source.Cancel();
    Step();
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_TRUE(steps.empty());
}

TEST_F(Coroutines, AnExceptionThatNobodyAwaitsIsLoggedWithItsObject) {
    NewActor().Fail();
    Step(2);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Actor on Actor: nobody awaits this")));
}

// All three calls fall due within one frame of about 0.017 seconds and are made in reverse, so
// their order must come from their times. Second cancels a call due in the same frame, First no
// longer counts as pending while it runs, and an inactive object still gets its calls.
TEST_F(Coroutines, DelayedCallsRunInOrderOfTimeAndCanCancelEachOther) {
    Actor& actor = NewActor();
    actor.CallLater("Cancelled", 0.012f, [&] { steps.push_back("cancelled"); });
    actor.CallLater("Second", 0.011f, [&] { actor.CancelCall("Cancelled"), steps.push_back("second"); });
    actor.CallLater("First", 0.01f, [&] { steps.push_back(actor.IsCallPending("First") ? "pending" : "first"); });
    actor.object().SetActive(false);
    Step(2);
    EXPECT_THAT(steps, ElementsAre("first", "second"));
}

TEST_F(Coroutines, WorkPostedByAnotherThreadRunsInTheNextFrame) {
    std::thread::id ranOn;
    // The runtime is looked up in the capture, which is evaluated on the test's thread and not on
    // the new one.
    std::thread([&, main = Runtime::Current().mainThread()] {
        main.Post([&] { ranOn = std::this_thread::get_id(); });
    }).join();
    Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The first handler removes itself and second, destroys doomed and adds late, all during the first
// raise. Those removed or destroyed are skipped at once, but late has to wait for the next raise
// and so hears 2 and not 1.
TEST(Events, HandlersMayComeAndGoWhileTheEventIsRaised) {
    Object first, second, late;
    auto doomed = std::make_unique<Object>();
    Event<int> event;
    std::vector<std::string> heard;
    event.Subscribe(&first, [&](int) {
        heard.push_back("first");
        event.Unsubscribe(&first);
        event.Unsubscribe(&second);
        doomed.reset();
        event.Subscribe(&late, [&](int value) { heard.push_back("late " + std::to_string(value)); });
    });
    event.Subscribe(&second, [&](int) { heard.push_back("second"); });
    event.Subscribe(doomed.get(), [&](int) { heard.push_back("doomed"); });
    event.Raise(1);
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre("first", "late 2"));
}

}  // namespace
