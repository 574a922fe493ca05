/*
 * Drives the daily reward calendar end to end: a test picks a UTC time and a zone, opens the
 * window by clicking its button, claims by clicks and checks what is shown, logged and saved.
 * StartAt restarts the engine and builds services and screens anew, while saved claims carry over,
 * so a chain of StartAt calls plays one player on later days.
 */
#include "cloud/analytics/analytics_manager.h"
#include "cloud/cloud_types.h"
#include "daily_rewards/daily_reward_progress.h"
#include "daily_rewards/daily_reward_types.h"
#include "framework/save/local_data_module.h"
#include "framework/save/storage_back_ends.h"
#include "support/composition.h"
#include "support/engine_test.h"
#include "support/gestures.h"

namespace Zavrolen::DailyRewards {
namespace {

using namespace std::chrono_literals;
namespace Analytics = Data::Cloud::Analytics;

constexpr Time::DateTime firstDay = std::chrono::sys_days(2030y / 10 / 30);

struct Recorder : Component, Analytics::ICloudAnalytics {
    std::string GetServiceName() const override { return Analytics::telemetryService; }
    void LogEvent(const std::string&, const std::string&, const Sdk::EventValue&) override {}
    void LogEvent(const std::string&) override {}
    // Logs the event name with its first two parameter values, so a test can count a claim as
    // text. Needs at least two parameters, since at() throws otherwise.
    void LogEvent(const std::string& name, const Sdk::EventParameters& parameters) override {
        Log::Info("{} {} {}", name, Sdk::ToText(parameters.at(0).second), Sdk::ToText(parameters.at(1).second));
    }
};

struct HubInstaller : Installer {
    void InstallBindings(Container& container) override {
        container.BindFromTemplate<Analytics::AnalyticsManager, Analytics::AnalyticsManager>(
            ObjectTemplate::Named("services/analytics_manager"), "hub");
        // Require looks on the installer's own object, so Recorder and HubInstaller must be
        // composed together, as StartAt does.
        container.BindInstance<Analytics::ICloudAnalytics>(object().Require<Recorder>());
    }
};

/// The game's component, which here would only play the click.
struct UIButtonBehaviour : Component {};

/// The shipped calendar over the shipped save data, operated by clicks.
class Calendar : public Testing::EngineTest {
protected:
    // The types must be added before the composition and the templates that name them. The date is
    // set before the services exist, so they start on the wanted day.
    void StartAt(Time::DateTime utc, std::chrono::seconds zone = {}) {
        Restart();
        Time::SetCalendar(utc, zone);
        RegisterFrameworkTypes(types());
        Data::Cloud::RegisterCloudTypes(types());
        RegisterDailyRewardTypes(types());
        types().Add<Recorder, HubInstaller, UIButtonBehaviour>();
        Testing::ComposeFromContext({"GameModuleUtils", "GameModuleFileSaveLocalData"},
                                    "Recorder: {}\nHubInstaller: {}\nchildren: [{template: services/daily_rewards}]");
        Spawn("{name: MainMenu, Canvas: {}, children: [{template: interface/calendar_button}]}");
        Spawn("template: interface/calendar_window");
        Step();
        Click("CalendarButton");
        RunFor(0.5f);
    }

    void Click(std::string_view name) {
        Testing::PushClick(Testing::MiddleOf(Named(name)));
        Step(Testing::gestureFrames);
    }

    static bool Shows(std::string_view path) { return Ui::IsShown(Named(path)); }
    DailyRewardProgress& progress() { return container().Resolve<DailyRewardProgress>(); }
};

TEST_F(Calendar, ChangesAtOnceOnAClaimAndAtLocalMidnight) {
    // 21:59:50 UTC is 23:59:50 two hours east, ten seconds before local midnight.
    StartAt(firstDay + 21h + 59min + 50s, 2h);
    EXPECT_TRUE(Shows("Badge"));
    Click("Claim");
    Click("Claim");
    EXPECT_EQ(CountLogged("Daily_Rewards_Claim Menu 1"), 1);
    EXPECT_TRUE(Shows("Day1/Claimed"));
    EXPECT_FALSE(Shows("Claim") || Shows("Badge") || Shows("Day2/Due"));
    // Opening the window took half a second and the clicks a few frames more, so between four and
    // five seconds are left after this.
    RunFor(5);
    EXPECT_EQ(Named("TimeLeft").Require<Text>().text(), "00:00:04");

    RunFor(5);
    EXPECT_TRUE(Shows("Day2/Due") && Shows("Claim") && Shows("Badge"));
}

TEST_F(Calendar, SkippedDaysCountOnceAndTheEighthIsFinal) {
    for (int day = 1; day <= calendarDays; ++day) {
        // Starts lie five days apart, yet the current day rises by one each time: it follows the
        // claims made, not the dates gone by.
        StartAt(firstDay + day * 120h);
        ASSERT_EQ(progress().CurrentDay(), day);
        Click("Claim");
    }
    EXPECT_TRUE(Shows("Finished"));

    for (const auto later : {1000h, 2000h}) {
        StartAt(firstDay + later);
        EXPECT_EQ(progress().CurrentDay(), 8);
        EXPECT_FALSE(Shows("Claim") || Shows("Badge") || Shows("TimeLeft"));
        EXPECT_FALSE(container().Resolve<ClaimDailyReward>().Execute());
    }
    EXPECT_THAT(progress().ClaimedRewards(),
                testing::ElementsAre("bone", "scarf", "ball", "nightcap", "leaf", "party", "crown"));
}

TEST_F(Calendar, AClaimIsTheSameInstantInAnotherTimeZone) {
    // 22:00 UTC is 18:30 on the 30th at -03:30, and the saved text must hold that local time with
    // its offset.
    StartAt(firstDay + 22h, -3h - 30min);
    Click("Claim");
    const Utils::Date claimed = progress().ClaimedDate();
    auto& modules = container().Resolve<Data::Local::ILocalDataModuleManager>();
    const auto saved =
        modules.GetData("claimedDate", std::string(), modules.GetParentData("DailyRewards", nullptr).get());
    EXPECT_THAT(saved->Content(), testing::MatchesRegex("2030-10-30T18:30:00\\.[0-9]{7}-03:30"));

    // Here it is already the 31st, but so it was at the claim.
    StartAt(firstDay + 23h, 9h);
    EXPECT_EQ(progress().ClaimedDate(), claimed);
    // At +09:00 the claim reads 07:00 on the 31st and the present is 08:00 of the same day, so no
    // new day has begun.
    EXPECT_EQ(progress().CurrentDay(), 1);
    EXPECT_FALSE(Shows("Claim"));
}

TEST_F(Calendar, ACrashAfterTheFirstSaveOfANewDayCostsNoReward) {
    StartAt(firstDay);
    Click("Claim");
    auto& writer = container().Resolve<Data::Local::IO::ILocalDataIOWriter>();
    // Throwing from the save notification plays the crash: the save itself is done, but what would
    // follow this handler is cut off.
    writer.OnSaveDataCompleted.Subscribe(this, [] { throw OperationCancelled(); });
    Time::SetCalendar(firstDay + 24h);
    Step();

    StartAt(firstDay + 25h);
    EXPECT_TRUE(progress().CanBeClaimed(2));
}

}  // namespace
}  // namespace Zavrolen::DailyRewards
