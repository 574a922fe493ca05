/*
 * Exercises the small helpers that the framework shares: singletons, lists, switches, events,
 * identifiers, logging and timed tasks. Tests that need the composed container or a scene use the
 * fixture, which composes in its constructor; the purely computational ones are plain tests. Timed
 * tests move the clock with RunFor and look just before and just after a deadline. Log lines serve
 * as the visible effect where a component has no other.
 */
#include "engine/animation/tween.h"
#include "engine/device/device.h"
#include "framework/events/z_event.h"
#include "framework/framework_test.h"
#include "framework/utils/data_structures.h"
#include "framework/utils/identifier.h"
#include "framework/utils/logger.h"
#include "framework/utils/singleton.h"
#include "framework/utils/tasks.h"
#include "framework/utils/time_adapter.h"

namespace Zavrolen::Utils {
namespace {

class Utilities : public FrameworkTest {
protected:
    Utilities() { Compose(); }
};

struct Lonely : Singleton<Lonely> {};

TEST_F(Utilities, TheFirstSingletonWinsAndPersists) {
    Lonely& first = Lonely::Instance();
    EXPECT_TRUE(first.object().IsPersistent());
    // Held through a Ref, which turns false once its component is gone, so it can be tested after
    // the step that removes the latecomer.
    const Ref<Lonely> second = Scenes::Create("Second").Add<Lonely>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(&Lonely::Instance(), &first);
}

TEST(CircularList, WrapsBothWaysAndThrowsWhenEmpty) {
    CircularList<int> list(std::vector{1, 2, 3});
    // A new list stands at its first element: going back wraps to 3, and going on from there wraps
    // to 1.
    EXPECT_EQ(list.Previous(), 3);
    EXPECT_EQ(list.Next(), 1);
    list.clear();
    EXPECT_THROW(list.Next(), std::out_of_range);
    EXPECT_THROW(list.Previous(), std::out_of_range);
    list.MoveToEnd();
    // The end of an empty list is one less than its size of 0, so this gives -1 and does not
    // throw.
    EXPECT_EQ(list.Index, -1);
}

// The lamp is on from the start, yet TurnOn is still announced, and so are both calls of TurnOff.
// The direct write of State is silent, which leaves three announcements.
TEST_F(Utilities, ASwitchAnnouncesEveryTurnButNotAWrite) {
    Switch lamp = Switch::On();
    std::vector<bool> heard;
    lamp.OnSwitch.Subscribe(this, [&](bool state) { heard.push_back(state); });
    lamp.TurnOn();
    lamp.State = false;
    lamp.TurnOff();
    lamp.TurnOff();
    EXPECT_THAT(heard, testing::ElementsAre(true, false, false));
}

TEST(MethodReuniter, AsksInTurnUntilOneGivesTheValue) {
    MethodReuniter<bool> methods;
    int asked = 0;
    // An empty function must be passed over and not called.
    methods.AddMethod({});
    for (const bool answer : {false, true, true}) {
        methods.AddMethod([&asked, answer] {
            ++asked;
            return answer;
        });
    }
    EXPECT_TRUE(methods.CheckAtLeastOne(true));
    // The answers are false, true, true: the second one settles it, so the third method is not
    // asked.
    EXPECT_EQ(asked, 2);
    // With no methods there is nobody to give the value, so the result is false even when false is
    // what was asked for.
    EXPECT_FALSE(MethodReuniter<bool>().CheckAtLeastOne(false));
}

/// A table as content writes it.
struct Table : Component {
    void Describe(Fields& fields) override { fields("entries", entries); }
    SerializedDictionary<std::string, int> entries;
};

TEST_F(Utilities, ASerializedDictionaryPairsKeysWithValuesUpToTheShorterList) {
    types().Add<Table>();
    // Four keys meet three values: a-1, b-2 and a-3 are paired and c is dropped. The repeated key
    // keeps its later value, 3.
    auto& table = Spawn("Table: {entries: {keyData: [a, b, a, c], valueData: [1, 2, 3]}}").Require<Table>();
    EXPECT_EQ(table.entries, (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
    table.entries["d"] = 4;
    // Rebuilds both lists from the map, so they come out in key order, without the second "a" or
    // the unpaired "c".
    table.entries.OnBeforeSerialize();
    EXPECT_THAT(table.entries.keyData, testing::ElementsAre("a", "b", "d"));
    EXPECT_THAT(table.entries.valueData, testing::ElementsAre(3, 2, 4));
}

TEST_F(Utilities, TheDeviceIdentifierIsTheDigestWithoutItsDashes) {
    EXPECT_EQ(Encrypting::MD5("abc"), "90-01-50-98-3C-D2-4F-B0-D6-96-3F-7D-28-E1-7F-72");
    // A character outside ASCII counts as one question mark in the digest, although it takes two
    // bytes in UTF-8.
    EXPECT_EQ(Encrypting::MD5("año"), Encrypting::MD5("a?o"));
    std::string digits = Encrypting::MD5(Device::UniqueIdentifier());
    std::erase(digits, '-');
    EXPECT_EQ(Identifier::unique(), digits);
    EXPECT_THAT(Identifier::unique(), testing::MatchesRegex("[0-9A-F]{32}"));
}

TEST_F(Utilities, GameTimeWaitsStandStillWhileDelayedCallsRun) {
    bool called = false;
    // With the scale at 0, game time stands still while RunFor goes on, which separates the two
    // kinds of waiting.
    Time::SetScale(0);
    const Task<> wait = container().Resolve<ITimeAdapter>().Delay(1000);
    TaskDelay::DelayCall([&] { called = true; }, 2000, {}, 2);
    bool calledAtOnce = false;
    // With 0 as its last argument the call is made at once, and the 2000 ms do not matter.
    TaskDelay::DelayCall([&] { calledAtOnce = true; }, 2000, {}, 0);
    EXPECT_TRUE(calledAtOnce);
    RunFor(1.9f);
    EXPECT_FALSE(called);
    RunFor(0.2f);
    EXPECT_TRUE(called);

    Time::SetScale(2);
    // At scale 2, 0.45 s are 0.9 s of game time, short of the 1000 ms. Another 0.1 s makes 1.1 s.
    RunFor(0.45f);
    EXPECT_FALSE(wait.IsDone());
    RunFor(0.1f);
    EXPECT_TRUE(wait.IsDone());
}

TEST_F(Utilities, TheMainTokenEndsWaitsAndIsRenewed) {
    auto& provider = container().Resolve<ICancellationTokenProvider>();
    const Task<> wait = container().Resolve<ITimeAdapter>().Delay(500, provider.GetToken());
    const Task<> call = TaskDelay::DelayCall([] { ADD_FAILURE(); }, 500, provider.GetToken(), 2);
    const Tween tween = Tweens::Move(Scenes::Create("Thing").transform(), {1, 0, 0}, 5);
    const Task<> move = TweenExtensions::DOAsync(tween, provider.GetToken());
    provider.CancelToken();
    // Longer than the 500 ms of both waits, so one that had not been cancelled would have ended
    // normally or made its call by now.
    RunFor(1);

    EXPECT_TRUE(wait.IsCancelled());
    EXPECT_TRUE(call.IsCancelled());
    EXPECT_FALSE(tween.IsActive());
    // Cancelling kills the tween, and the task that watched it ends as done, unlike the two waits.
    EXPECT_TRUE(move.IsDone() && !move.IsCancelled());
    // The provider hands out a fresh token after cancelling, so later work is not cancelled from
    // the outset.
    EXPECT_FALSE(provider.GetToken().IsCancelled());
}

TEST_F(Utilities, TheLoggerColoursItsLinesUnlessDisabled) {
    IZLogger& logger = Spawn("ZLogger: {colors: [{colorName: BLUE, color: '#0000FF'}]}").Require<IZLogger>();
    std::vector<std::string> lines;
    const Log::Listener listener([&](const Log::Entry& entry) { lines.push_back(entry.text); });
    logger.LogWithTitle("T", "x", LoggerColor::BLUE);
    // RED has no entry in the colour table given above and falls back to white.
    logger.Log("y", LoggerColor::RED);
    logger.SetLogEnabled(false);
    logger.LogError("z");
    EXPECT_THAT(lines,
                testing::ElementsAre("<color=#0000FF><size=12><b>T</b></size></color> : <color=#0000FF>x</color>",
                                     "<color=white>y</color>"));
}

TEST_F(Utilities, NamedEventsReachTheirListenersAndOnceMeansOnChange) {
    auto& events = container().Resolve<ZEvents::IZEventProvider>();
    Spawn(R"(
        LogMessageOnAchieveZEvent: {ZEventToCheck: Lever, message: went up}
        LogMessageOnFailZEvent: {ZEventToCheck: Lever, message: went down}
        LogMessageOnAchieveZTypedEvent: {ZEventToCheck: Lever})");
    Step();
    const auto lever = events.GetZEvent("Lever");
    // The event starts out failed, so this is no change and stays silent. Of the next three calls
    // the first is a change, the second is not, and the third passes false and is announced
    // regardless: two "went up". The last Fail is a change again: one "went down".
    lever->Fail(true);
    lever->Achieve(true);
    lever->Achieve(true);
    lever->Achieve(false);
    lever->Fail(true);
    // A typed event is separate from the untyped one of the same name, so only the typed listener
    // prints its value.
    events.GetZEvent<std::string>("Lever")->Achieve("a value", true);
    // Cuts the listeners off, which is why the Achieve that follows does not raise the count above
    // 2.
    events.ResetAllZEvents();
    events.GetZEvent("Lever")->Achieve(false);

    EXPECT_EQ(CountLogged("went up"), 2);
    EXPECT_EQ(CountLogged("went down"), 1);
    EXPECT_EQ(CountLogged("a value"), 1);
}

}  // namespace
}  // namespace Zavrolen::Utils
