/*
 * Boots the game against remote values, advertising and service settings laid out for each test,
 * then compares what the managers hold and what the logs contain with what was set. Files go into
 * the data folder before the boot, because the game picks them up while it starts. Ads are
 * produced by a real run or raised straight on the callback objects, and both ways end in
 * analytics.jsonl and telemetry.jsonl, which are read back as text. Relaunch begins a new run
 * within one test, while files written earlier stay in the data folder.
 */
#include <nlohmann/json.hpp>

#include "ads/ads_contracts.h"
#include "app/types.h"
#include "crosspromo/contracts.h"
#include "engine/core/content.h"
#include "engine/storage/files.h"
#include "engine/ui/ui.h"
#include "game/ads/ads_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/start_up.h"
#include "game/flow/transition_manager.h"
#include "game/game_test.h"
#include "game/liveops/remote_config_manager.h"
#include "game/ui/ui_events_manager.h"
#include "support/gestures.h"

namespace Game {
namespace {

using namespace Zavrolen::Monetization::Ads;
using Json = nlohmann::ordered_json;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class OnlineServices : public GameTest {
protected:
    // Called from the constructor so that the choice of maps is made before a test body can boot
    // the game.
    OnlineServices() { UseStandInMaps(); }

    /// A real click on the button that sends this key, once one can be pressed.
    void Press(std::string_view eventName) {
        const SceneObject* found = nullptr;
        // A timeout is a fatal failure that leaves this helper before found, still null, is
        // dereferenced. It does not end the calling test, which goes on with its next line.
        ASSERT_TRUE(RunUntil([&] {
            // The buttons are looked up afresh at each poll, since the wanted one may appear or
            // become pressable some frames later. If several match, the last one found is clicked.
            for (const Ref<UIButtonBehaviour>& button : Scenes::FindAll<UIButtonBehaviour>()) {
                if (button->eventName == eventName && Ui::CanPress(button->object())) found = &button->object();
            }
            return found != nullptr;
        })) << eventName;
        Click(*found);
    }

    /// Each record as its event's name, followed by its parameters if it has any.
    std::vector<std::string> Events(const char* file) const {
        std::vector<std::string> events;
        // A file that cannot be read counts as empty, so the result is an empty list and not an
        // error.
        std::istringstream lines(Files::Read(dataDir() / file).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            // The ordered JSON type keeps the keys as they were written, so dump() can be compared
            // with literal text. A malformed line throws and fails the test.
            const Json record = Json::parse(line);
            const Json& parameters = record.at("parameters");
            // For example, AB_Test with two parameters becomes AB_Test{"Test":"fog","Group":"B"},
            // while an event with an empty object stays a bare name such as Screen_Splash.
            events.push_back(record.at("event").get<std::string>() + (parameters.empty() ? "" : parameters.dump()));
        }
        return events;
    }
};

TEST_F(OnlineServices, EveryRemoteValueTakesEffect) {
    // The gap comes as text with blanks and a plus sign, and one flag as upper-case text, so the
    // loose spellings are covered along with plain numbers and booleans. The numbers differ from
    // the shipped ones, for example 61 against 100 for the ghost interstitials, so a value that
    // was ignored shows up below.
    Files::Replace(dataDir() / "remote-config.json", R"({
        "interstitial_gap_seconds": " +500 ", "app_open_wait_seconds": 3, "app_open_on_demand": "TRUE",
        "default_game_mode": 0, "direct_to_play": true, "ghost_interstitial_seconds": 61, "ghost_rewarded_seconds": 77,
        "ghost_ad_type": 1, "ab_test_name": "fog", "ab_test_group": "B"})");
    Boot();
    ASSERT_TRUE(RunUntil([] { return AgePopup::instance && AgePopup::instance->popup->active(); }));
    // Hidden directly, with no age chosen, which is enough for the load to go on to the first map.
    AgePopup::instance->Hide();
    ASSERT_TRUE(Reaches(BuildIndex::firstMap));

    // The menu has to be skipped because direct_to_play is set and no age is stored.
    EXPECT_FALSE(FirstMenuController::instance);
    // A run that passes through the menu does log this event, as the exact list in the next test
    // shows.
    EXPECT_THAT(Events("analytics.jsonl"), testing::Not(Contains("Screen_Gameplay")));
    EXPECT_EQ(GameManager::instance->selectedGameMode, GameMode::GHOST);
    EXPECT_EQ(TransitionManager::instance->MaxAOADelaySecondsToDisplay(), 3);
    EXPECT_EQ(AdsManager::instance->GhostModeIVRate(), 61);
    EXPECT_EQ(CountLogged("Result of AOA is True"), 1);
    EXPECT_THAT(Events("analytics.jsonl"), Contains(R"(AB_Test{"Test":"fog","Group":"B"})"));
    // Telemetry adds further parameters after the group, so only the beginning of the record is
    // compared.
    EXPECT_THAT(Events("telemetry.jsonl"), Contains(testing::StartsWith(R"(AB_Test{"Test":"fog","Group":"B",)")));

    // Past the interstitial rate, and past the shipped gap too.
    RunFor(70);
    // 70 s are more than the 61 s rate, so a count of 0 shows that type 1, rewarded, keeps
    // interstitials from being displayed.
    EXPECT_EQ(container().Resolve<IAdsManager>().DisplayedIVAmount(), 0);
    EXPECT_EQ(AdsManager::instance->GhostModeType(), AdsManager::GhostModeAdType::RV);
    EXPECT_EQ(AdsManager::instance->GhostModeRVRate(), 77);

    auto& interstitials = container().Resolve<IAdsIVDisplayer>();
    // Shows one interstitial on request, so that the time since the last ad starts again from
    // here.
    interstitials.DisplayAd("GHOST_MODE");
    // Past the shipped gap, and well short of the remote one.
    RunFor(40);
    // Makes sure the time without ads has really built up, so that the refusal below comes from
    // the remote gap of 500 s and not from the shipped one.
    EXPECT_GT(container().Resolve<IAdsManager>().ElapsedTimeWithoutDisplayingAds(), 35);
    // Refusals may have been logged earlier in the run, so the check is on the difference that one
    // more question makes.
    const int refusals = CountLogged("Reason = TooSoon");
    EXPECT_FALSE(interstitials.CanDisplayAd("GHOST_MODE"));
    EXPECT_EQ(CountLogged("Reason = TooSoon"), refusals + 1);
}

TEST_F(OnlineServices, EachLogHoldsExactlyWhatIsRoutedToIt) {
    // The advertising id given here is what telemetry has to report as ZavUID, with GAID as its
    // type.
    Relaunch("advertisingId: {id: ad-1}");
    // Plants a recognisable key in the credentials, for which the log and the telemetry file are
    // searched at the end.
    WriteContent("settings/TelemetryCredentials.yaml", "appKey: very-secret");
    BootToMenu();
    RunFor(31);
    for (const char* button : {"playsettings_clickopen", "playsettings_clickplay"}) Press(button);
    ASSERT_TRUE(Reaches(BuildIndex::firstMap));

    // The comparison is on text, so 0.0 is not the same as the 0 that a partial impression
    // reports.
    const std::string aoa = R"({"ad_platform":"MED","ad_format":"AOA","value":0.0,"currency":"USD"})";
    const std::string iv = R"({"ad_platform":"MED","ad_format":"IV","value":0.0,"currency":"USD"})";
    // The match is exact in content and order, so a telemetry record that strayed into this file
    // would fail it. Impressions run from the general name to the one with the placement, and
    // displays run the other way: ad_impression, ad_impression_aoa, ad_impression_aoa_LAUNCH, then
    // Ad_Displayed_AOA_LAUNCH, Ad_Displayed_AOA, Ad_Displayed.
    EXPECT_THAT(Events("analytics.jsonl"),
                testing::ElementsAreArray<std::string>(
                    {"Screen_Splash", "ad_impression" + aoa, "ad_impression_aoa" + aoa,
                     "ad_impression_aoa_LAUNCH" + aoa, "Ad_Displayed_AOA_LAUNCH", "Ad_Displayed_AOA", "Ad_Displayed",
                     "Screen_Gameplay", "ad_impression" + iv, "ad_impression_iv" + iv, "ad_impression_iv_STARTUP" + iv,
                     "Ad_Displayed_IV_STARTUP", "Ad_Displayed_IV", "Ad_Displayed"}));

    // Doubled braces are fmt's escape for single ones, so the two plain pairs take the type and
    // the placement. Revenue is expected as text with eight decimals, unlike the number in
    // analytics.
    const auto impression = [](const char* type, const char* placement) {
        return fmt::format(R"(Ad_Impression{{"AdPlatform":"MED","Type":"{}","Placement":"{}","Info":"",)"
                           R"("Revenue":"0.00000000","RevenuePrecision":"exact","Currency":"USD","ZavUID":"ad-1",)"
                           R"("AdPlatformVersion":"house-1","GameMode":"NORMAL"}})",
                           type, placement);
    };
    // Telemetry holds the identity record first and then one record for each ad shown. The screen
    // and display events must not turn up here.
    EXPECT_THAT(Events("telemetry.jsonl"),
                ElementsAre(R"(UserInfo{"ZavUIDType":"GAID","ZavUID":"ad-1","AdPlatformVersion":"house-1"})",
                            impression("AOA", "LAUNCH"), impression("IV", "STARTUP")));
    EXPECT_EQ(CountLogged("very-secret"), 0);
    EXPECT_THAT(*Files::Read(dataDir() / "telemetry.jsonl"), testing::Not(HasSubstr("very-secret")));
}

TEST_F(OnlineServices, OddRevenueFailuresAndPromotionsAreReported) {
    Boot();
    auto& rewarded = container().Resolve<IAdsRVCallbacks>();
    // Only the revenue and its currency are filled in, so platform and placement stay empty and
    // the impression has to be reported as partial.
    rewarded.OnRVRewardAdPayReceivedEvent.Raise({.revenue = 1, .currency = "EUR"});
    // No placement has been set for this failure, which is why the most specific event name below
    // ends in a bare underscore.
    rewarded.OnRVErrorEvent.Raise(3);
    container().Resolve<IAdsIVDisplayer>().OnDisplayAdAttemptEvent.Raise("X", "TooSoon");
    container().Resolve<ZCrosspromo::ICampaignManager>().TrackingService().OnImpressionClicked.Raise({.id = "c"}, "t",
                                                                                                     "LAUNCH");

    // Analytics gets 0 and no currency although 1 EUR was raised. The amount is kept in telemetry,
    // where the record is checked for a revenue of 1.0.
    const std::string partial = R"({"ad_platform":"","ad_format":"RV","value":0,"currency":""})";
    std::vector<std::string> events = Events("analytics.jsonl");
    // The splash event belongs to the boot and not to what was raised above.
    std::erase(events, "Screen_Splash");
    EXPECT_THAT(events,
                ElementsAre("ad_impression_partial" + partial, "ad_impression_partial_rv" + partial, "Ad_Failed_RV_",
                            "Ad_Failed_RV", "Ad_Failed", "Ad_Attempted_IV_X", "Ad_Attempted_IV", "Ad_Attempted"));
    // No advertising id was configured for this launch, so the identity record falls back to
    // UNKNOWN and a dash.
    EXPECT_THAT(
        Events("telemetry.jsonl"),
        ElementsAre(HasSubstr(R"(UserInfo{"ZavUIDType":"UNKNOWN","ZavUID":"-")"),
                    testing::ContainsRegex("^Ad_Impression_Partial_Info.*\"Revenue\":1.0,"),
                    testing::ContainsRegex("^CrossPromotion_Click.*\"CampaignId\":\"c\".*\"TrackingToken\":\"t\"")));
}

TEST_F(OnlineServices, ARemoteNumberOutsideWhatTheGameLivesWithIsRefusedWithOneWarning) {
    using Read = std::function<int()>;
    // The readers look up the instance when they are called, not when they are made, so they see
    // the managers of the launch being tested.
    const Read ivRate = [] { return AdsManager::instance->GhostModeIVRate(); };
    const Read rvRate = [] { return AdsManager::instance->GhostModeRVRate(); };
    const Read adType = [] { return static_cast<int>(AdsManager::instance->GhostModeType()); };
    const Read appOpenWait = [] { return TransitionManager::instance->MaxAOADelaySecondsToDisplay(); };
    const Read mode = [] { return static_cast<int>(GameManager::instance->selectedGameMode); };
    const Read lives = [] { return RemoteConfigManager::instance->livesAmount; };
    const Read wait = [] { return RemoteConfigManager::instance->extraLife_WaitTime; };
    constexpr const char* config = "remote-config.json";
    constexpr const char* tuning = "remote-tuning.json";
    // A refused value must leave the shipped one in force, and an accepted one must come through
    // unchanged. For ghost_interstitial_seconds, 3 is refused, so 100 is read and one warning is
    // logged; 60 is accepted, so 60 is read and nothing is logged.
    const struct {
        const char* file;
        const char* key;
        int value;
        bool refused;
        Read read;
        int shipped;
    } cases[] = {
        {config, "ghost_interstitial_seconds", 0, true, ivRate, 100},
        {config, "ghost_interstitial_seconds", 3, true, ivRate, 100},
        {config, "ghost_interstitial_seconds", 60, false, ivRate, 100},
        {config, "ghost_rewarded_seconds", -5, true, rvRate, 200},
        {config, "ghost_rewarded_seconds", 3600, false, rvRate, 200},
        {config, "ghost_ad_type", 7, true, adType, 0},
        {config, "ghost_ad_type", -1, true, adType, 0},
        {config, "ghost_ad_type", 1, false, adType, 0},
        {config, "app_open_wait_seconds", 100000, true, appOpenWait, 8},
        {config, "app_open_wait_seconds", 0, false, appOpenWait, 8},
        {config, "default_game_mode", 4, true, mode, 1},
        {tuning, "lives_amount", -1, true, lives, 2},
        {tuning, "lives_amount", std::numeric_limits<int>::min(), true, lives, 2},
        {tuning, "lives_amount", 0, false, lives, 2},
        {tuning, "lives_amount", 99, false, lives, 2},
        {tuning, "extralife_waittime", 100000, true, wait, 3},
        {tuning, "extralife_waittime", -1, true, wait, 3},
        {tuning, "extralife_waittime", 10, false, wait, 3},
    };
    for (const auto& [file, key, value, refused, read, shipped] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", key, value));
        Relaunch();
        // The shipped values with one changed: a file in the data folder replaces the shipped one whole.
        Json values = Json::parse(Files::Read(*Content::Find(fmt::format("settings/{}", file))).value());
        values[key] = value;
        // Written after the relaunch and before the boot, so the new run starts with the changed
        // value.
        Files::Replace(dataDir() / file, values.dump());
        BootToMenu();
        EXPECT_EQ(read(), refused ? shipped : value);
        // The count is tied to key and value. The remote-config.json of the last config case is
        // still in place during the tuning cases, and a warning about its game mode must not be
        // counted here.
        EXPECT_EQ(CountLogged(fmt::format("Remote value {} = {} is refused", key, value)), refused ? 1 : 0);
    }
}

TEST_F(OnlineServices, WhateverFailsTheGameReachesTheMenuOnItsDefaults) {
    // The first three rows offer a readable mode but make a service fail, so mode 3 must not take
    // effect. The fourth lacks its closing brace, and the fifth has a fraction where a whole
    // number is needed and a 1 where a boolean is.
    const struct {
        const char* services;
        const char* config;
        const char* error;
    } cases[] = {
        {"cloud: {dependencies: UnavailableDisabled}", R"({"default_game_mode": 3})",
         "dependencies: UnavailableDisabled"},
        {"cloud: {signIn: Failed}", R"({"default_game_mode": 3})", "Inner exception: "},
        {"cloud: {fetchFails: true}", R"({"default_game_mode": 3})", "Could not find value default_game_mode"},
        {"", R"({"default_game_mode": 3)", "Could not find value default_game_mode"},
        {"", R"({"default_game_mode": 2.5, "direct_to_play": 1})", "Could not INT parse value for default_game_mode"},
    };
    for (const auto& [services, config, error] : cases) {
        SCOPED_TRACE(error);
        Relaunch(services);
        Files::Replace(dataDir() / "remote-config.json", config);
        BootToMenu();
        EXPECT_EQ(GameManager::instance->selectedGameMode, GameMode::NORMAL);
        // In the last row this shows that the number 1 is not taken for true.
        EXPECT_FALSE(TransitionManager::instance->DirectToPlayFirstSession());
        // Looks for one matching error among those logged, since a failure may cause others as
        // well.
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr(error)));
    }
}

TEST_F(OnlineServices, AMissingInstallerOrTemplateIsNamed) {
    // The first part is laid over the context template to take one piece out, and the second is
    // the name the error must contain, so that whoever edits the template can find the gap.
    const std::pair<const char*, const char*> cases[] = {
        {"GameModuleCrossPromotion: remove", "ICampaignManager"},
        {"Backend_GameModuleCloud_Basic: {authenticator: {BackendCloudAuthenticator: remove}}", "'authenticator'"},
        {"GameModuleFileSaveLocalData: {dataWriter: null}", "'dataWriter'"},
    };
    for (const auto& [change, named] : cases) {
        Relaunch();
        // The container is built here without booting the game, so the types are registered by
        // hand first.
        App::RegisterAllTypes(types());
        const ObjectTemplate context(Data::Parse(fmt::format("template: context\n{}", change)));
        // ThrowsMessage calls what it is given, so the build is wrapped and runs inside the
        // assertion.
        const auto build = [&] { container().Build(context); };
        EXPECT_THAT(build, testing::ThrowsMessage<ContentError>(HasSubstr(named)));
    }
}

TEST_F(OnlineServices, TheDebugViewExportsWhatItsFiltersLetThrough) {
    // The view's own pixels count from the top.
    const auto press = [&](float x, float y) {
        // Pushed clicks count from the bottom, so y is turned round: on a screen 1080 high, 30
        // from the top becomes 1050.
        Testing::PushClick({x, static_cast<float>(Screen::Size().y) - y});
        Step(Testing::gestureFrames);
    };
    // Presses the export button and returns the file's whole text. The word none stands for a file
    // that is not there, so a missing export cannot pass for an empty one.
    const auto exported = [&] {
        press(400, 30);
        return Files::Read(dataDir() / "FilteredLogs.txt").value_or("none");
    };
    Relaunch("debug: {analyticsView: true}");
    BootToMenu();
    press(240, 30);
    EXPECT_THAT(
        exported(),
        HasSubstr("<color=#FFA500>TLM</color>: Event: Ad_Impression, Parameters: [AdPlatform, MED], [Type, AOA]"));
    // This filter takes the telemetry lines out of the next export.
    press(650, 30);
    EXPECT_THAT(exported(), testing::Not(HasSubstr("TLM")));

    press(200, 85);
    // Typed in capitals to show that the search ignores case: it still finds Screen_Splash, and
    // that line alone is exported.
    Input::Push(Raw::TextTyped{"SPLASH"});
    Step(2);
    EXPECT_EQ(exported(), "<color=#FF0000>BACKEND</color>: Event: Screen_Splash\n");

    // A folder with something in it now occupies the path of the temporary file, so the next
    // export cannot write there.
    std::filesystem::create_directories(Files::Temporary(dataDir() / "FilteredLogs.txt") / "in the way");
    exported();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("could not be written")));
    // Four exports were asked for and the last one failed, so success may be reported three times
    // and no more.
    EXPECT_EQ(CountLogged("Logs downloaded to"), 3);
}

}  // namespace
}  // namespace Game
