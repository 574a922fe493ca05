/*
 * Checks the connectivity and time helpers against a local server and a calendar set by hand. The
 * fixture writes the server's addresses into the settings before it restarts and composes, so the
 * services start with them. Tests then change the server's answers midway to make a service fail
 * or recover.
 */
#include "framework/framework_test.h"
#include "framework/utils/connectivity.h"
#include "framework/utils/time_utils.h"
#include "support/loopback_server.h"

namespace Zavrolen::Utils {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class Online : public FrameworkTest {
protected:
    Online() {
        WriteContent(
            "settings/services.yaml",
            fmt::format("connectivity: {{testUrls: ['{0}/first', '{0}/second']}}\ntime: {{serviceUrl: '{0}/time'}}",
                        server.Url()));
        Restart();
        Compose();
        Step();
    }

    Testing::LoopbackServer server;
};

TEST_F(Online, TheCheckerIsSilentUntilAskedAndThenAnnouncesChanges) {
    auto& checker = container().Resolve<IConnectivityChecker>();
    std::vector<bool> heard;
    checker.OnConnectionStatusChanged.Subscribe(this, [&](bool online) { heard.push_back(online); });
    server.On("/second", {.body = "up"});
    RunFor(10);
    EXPECT_TRUE(server.Requests().empty());

    // The first question answers false, since nothing is known yet, and starts the probing. /first
    // has no answer set, so the probe goes on to /second, and one good address is enough.
    EXPECT_FALSE(checker.IsConnectionAvailable());
    ASSERT_TRUE(RunUntil([&] { return server.Requests("/second").size() == 2; }));
    ASSERT_TRUE(InternetConnectionCheckerTool::Get().GetCachedValue());
    server.On("/second", {.status = 503});
    ASSERT_TRUE(RunUntil([&] { return heard.size() == 2; }));
    server.On("/first", {.body = "up"});
    // Gives a fresh answer without a frame run by the test, and announces the change before it
    // returns.
    EXPECT_TRUE(checker.IsConnectionAvailableInstant());
    EXPECT_THAT(heard, ElementsAre(true, false, true));

    Scenes::Find<NetworkConnectivityChecker>()->object().Destroy();
    Step();
    const std::size_t requests = server.Requests().size();
    RunFor(20);
    EXPECT_EQ(server.Requests().size(), requests);
}

TEST_F(Online, UnforcedChecksShareOneProbe) {
    server.On("/first", {.body = "up"});
    auto& tool = InternetConnectionCheckerTool::Get();
    tool.Check({}, false);
    // Joins the probe already under way. A check made after that finds the kept result and is done
    // at once, so one request serves all three.
    const Task<bool> joined = tool.Check({}, false);
    ASSERT_TRUE(RunUntil([&] { return joined.IsDone(); }));
    EXPECT_TRUE(joined.Result());
    EXPECT_TRUE(tool.Check({}, false).IsDone());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Online, TheTimeServiceIsAskedOnlyWhenTheClockHasJumped) {
    const Time::DateTime start = std::chrono::sys_days(2030y / 1 / 1);
    const auto now = [] { return TimeUtils::ParseDateToString(TimeRequester::GetCurrentTime()); };
    Time::SetCalendar(start);
    EXPECT_EQ(now(), "2030-01-01T00:00:00Z");
    EXPECT_TRUE(server.Requests().empty());

    // After the jump the service is asked again until it gives a usable time. There is no month
    // 13, so this reply is dropped and the device's clock stands.
    Time::SetCalendar(start + 72h);
    server.On("/time", {.body = "2030-13-45T00:00:00Z"});
    EXPECT_EQ(now(), "2030-01-04T00:00:00Z");
    // A service that never answers is given up, and the device's clock stands.
    server.On("/time", {.body = "2030-01-01T00:00:00Z", .held = true});
    EXPECT_EQ(now(), "2030-01-04T00:00:00Z");
    // Quotes, a space for the T, a fraction and an offset are accepted here: 12:30 at +02:00 is
    // 10:30 UTC.
    server.On("/time", {.body = "\"2030-01-01 12:30:00.25+02:00\"\n"});
    EXPECT_EQ(now(), "2030-01-01T10:30:00Z");
}

TEST_F(Online, TheLocalClockCountsAsItStandsAndOnlyOneLayoutParses) {
    Time::SetCalendar(std::chrono::sys_days(2030y / 1 / 1), 2h);
    // Counts the local 02:00 as though it were UTC.
    const std::int64_t now = TimeUtils::NowSeconds();
    EXPECT_EQ(TimeUtils::ParseDateToString(TimeUtils::SecondsToDate(now)), "2030-01-01T02:00:00Z");
    // For the very same second, the call with seconds says no and the call with a date says yes.
    EXPECT_FALSE(TimeUtils::IsNowAfterDate(now));
    EXPECT_TRUE(TimeUtils::IsNowAfterDate(TimeUtils::SecondsToDate(now)));
    EXPECT_EQ(TimeUtils::TimeLeftToString(TimeUtils::SecondsToDate(now + 61)), "1m 1s ");

    EXPECT_EQ(TimeUtils::ParseDateTime("2030-02-28T23:59:59Z"), std::chrono::sys_days(2030y / 3 / 1) - 1s);
    // 2030 is not a leap year, and this parser takes neither a space for the T nor an offset for
    // the Z.
    for (const char* text : {"2030-02-29T00:00:00Z", "2030-01-01 00:00:00Z", "2030-01-01T00:00:00+01:00"}) {
        EXPECT_THROW(TimeUtils::ParseDateTime(text), std::invalid_argument) << text;
    }
}

TEST(TimeLeft, ShowsTheTwoLargestUnits) {
    // 90061 is 86400 + 3600 + 60 + 1: the words stop after two units, while the digits count the
    // day as 24 more hours. Units of zero are left out of the words, and a negative time gives no
    // words and zero digits.
    const std::tuple<int, const char*, const char*> cases[] = {
        {90061, "1d 1h ", "25:01:01"}, {3661, "1h 1m ", "01:01:01"}, {3600, "1h ", "01:00:00"},
        {61, "1m 1s ", "00:01:01"},    {-5, "", "00:00:00"},         {360000, "4d 4h ", "100:00:00"}};
    for (const auto& [seconds, words, digits] : cases) {
        EXPECT_EQ(TimeUtils::TimeLeftToString(seconds), words);
        EXPECT_EQ(TimeUtils::TimeLeftDigitalFormat(seconds), digits);
    }
}

}  // namespace
}  // namespace Zavrolen::Utils
