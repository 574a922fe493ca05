/*
 * Follows an install from its source to its reward: an install referrer or a deep link gives a
 * token or a campaign, the client sends it to the server, and an accepted one can lead to rewards
 * being claimed. The Attribution tests call the parsing functions directly, while the InstallTest
 * ones run the game against the loopback server and compare the requests it received. Stored
 * settings outlast a launch, and several tests rely on that to tell a first launch from a later
 * one.
 */
#include "crosspromo/deeplink_manager.h"
#include "crosspromo/reward_manager.h"
#include "engine/storage/stored_settings.h"
#include "promo_test.h"

namespace Testing {
namespace {

constexpr const char* thisPackage = "package_name=com.zavrolen.hollowpine";

class InstallTest : public PromoTest {
protected:
    // Subscribes to the manager of the current run, so it has to be called again after each
    // launch. The list is not emptied between launches, and counts given to UntilInstalls cover
    // them all.
    void WatchInstalls() {
        manager().DeepLinkManager().OnInstallReferrerReceived.Subscribe(
            this, [this](auto& install) { installs.push_back(install); });
    }

    // The referrer is used on the first launch only. Deleting the settings before launching makes
    // the run count as a first one again.
    void LaunchAfresh(std::string_view services) {
        StoredSettings::DeleteAll();
        Launch(services);
    }

    bool UntilInstalls(std::size_t count) {
        return RunUntil([&] { return installs.size() >= count; });
    }

    std::vector<InstallVerifyTrack> installs;
};

TEST(Attribution, AReferrerGivesItsSourceAndData) {
    // A tracking token outweighs any utm_source and sets source and medium itself, with "0" for a
    // timestamp that is absent or malformed, like 9x. Without a token such timestamps are left
    // out. Names are matched whatever their case but kept as written. Of a repeated key the last
    // value counts, so x gives way to googleplay, and a pair with a second equals sign, a=b, is
    // dropped. An invalid byte becomes U+FFFD and a plus a space.
    const std::pair<const char*, const char*> cases[] = {
        {"tracking_token=t&utm_source=other&install_begin_timestamp=9x&installer_package=shop",
         R"(zcrosspromo {"utm_source":"crosspromo","utm_medium":"game","referrer_click_timestamp":"0",)"
         R"("install_begin_timestamp":"0","installer_package":"shop"})"},
        {"??utm_campaign=summer&utm_source=Facebook&referrer_click_timestamp=17&install_begin_timestamp=-1",
         R"(playstore-facebook {"utm_source":"Facebook","utm_campaign":"summer","referrer_click_timestamp":"17"})"},
        {"utm_source=google-play&utm_medium=Organic",
         R"(playstore-paid {"utm_source":"google-play","utm_medium":"Organic"})"},
        {"utm_source=x&utm_source=googleplay&utm_medium=organic&utm_term=a=b",
         R"(playstore-organic {"utm_source":"googleplay","utm_medium":"organic"})"},
        {"utm_source=AdWords&utm_term=%FF+z", "playstore-ads {\"utm_source\":\"AdWords\",\"utm_term\":\"\uFFFD z\"}"},
        {"utm_source=Mail", R"(playstore-mail {"utm_source":"Mail"})"},
        {"utm_medium=organic&tracking_token=", "nothing"},
    };
    for (const auto& [referrer, expected] : cases) {
        const std::optional<Attribution> read = ReadReferrer(referrer);
        EXPECT_EQ(read ? read->source + " " + read->DataJson().value() : "nothing", expected);
    }
}

TEST(Attribution, ALinkGivesItsOwnTokenOrItsReferrers) {
    // The link's own token comes first, and an empty one gives way to the token inside the decoded
    // referrer. Anything after # is ignored, even a question mark, and text without a scheme
    // before its query is no address at all.
    const std::pair<const char*, const char*> cases[] = {
        {"game://open?tracking_token=a%20b#tracking_token=c", "a b"},
        {"https://x.invalid/?tracking_token=&referrer=utm_source%3Dx%26tracking_token%3Dinner", "inner"},
        {"game://open#?tracking_token=a", ""},
        {"?tracking_token=a:b", "no address"},
    };
    for (const auto& [link, expected] : cases) {
        const auto query = QueryOf(link);
        EXPECT_EQ(query ? TrackingTokenOf(ParseQueryString(*query)) : "no address", expected);
    }
}

TEST_F(InstallTest, TheAdvertisingIdIsAskedForUntilThereIsOneAndThenKept) {
    // The four launches build on each other. Limited tracking and a failing service both leave
    // type and id empty, so the next launch asks again; b is then stored, and the last launch
    // keeps it although the device now says c.
    const std::pair<const char*, const char*> launches[] = {{"{id: a, limitAdTracking: true}", "/"},
                                                            {"{id: a, fails: true}", "/"},
                                                            {"{id: b}", "GAID/b"},
                                                            {"{id: c}", "GAID/b"}};
    // An identifier stored without its kind is not one.
    StoredSettings::SetString("zcp_ad_id", "old");
    StoredSettings::Save();
    for (const auto& [settings, expected] : launches) {
        Launch(fmt::format("advertisingId: {}", settings));
        EXPECT_EQ(manager().ZavIDType + "/" + manager().ZavID, expected) << settings;
    }
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Excepción al obtener GAID")));
}

TEST_F(InstallTest, AReferrersTokenOutlastsASceneLoadAndIsVerifiedOnTheFirstLaunchOnly) {
    const char* services = "installReferrer: {referrer: 'tracking_token=t1', delaySeconds: 1}\nadvertisingId: {id: a}";
    WriteContent("scenes/next.yaml", "[]");
    Launch(services);
    Links::SetStartLink("game://open?tracking_token=t2");
    WatchInstalls();
    // The scene changes while the referrer, delayed by a second, is still on its way. The token t1
    // has to arrive all the same, and to win over the t2 of the start link.
    LoadScene("next");
    ASSERT_TRUE(UntilInstalls(1));
    EXPECT_EQ(installs[0].TrackingToken() + " " + installs[0].CampaignName(), "t1 Sample poster");

    Launch(services);
    Links::SetStartLink("game://open?tracking_token=t2");
    WatchInstalls();
    LoadScene("next");
    manager().DeepLinkManager();
    ASSERT_TRUE(UntilInstalls(2));
    // Time for the delayed referrer to be read once more if the second launch still asked for it,
    // which would show as a third verification.
    RunFor(6);
    const auto verify = [](const char* token) {
        return fmt::format(
            "POST /api/v2/track/verify-install form tracking_token={}&device_id=dev1&ad_id=a&{}"
            "&attribution_source=zcrosspromo",
            token, thisPackage);
    };
    // Both name the source, but only the token from the referrer has attribution data to go with
    // it.
    EXPECT_THAT(
        Sent(Route::verify),
        ElementsAre(verify("t1") + "&attribution_data=" + Web::Escape(installs[0].AttributionDataJson().value()),
                    verify("t2")));
}

TEST_F(InstallTest, AReferrersCampaignIsSentOnlyForAKnownSource) {
    Launch("installReferrer: {referrer: 'utm_source=google-play&utm_medium=cpc'}");
    WatchInstalls();
    ASSERT_TRUE(UntilLogged("No se enviará al backend."));

    LaunchAfresh("installReferrer: {referrer: 'utm_source=fb&utm_campaign=summer'}");
    WatchInstalls();
    ASSERT_TRUE(UntilInstalls(1));
    EXPECT_EQ(installs[0].CampaignId() + "/" + installs[0].CampaignName() + "/" + installs[0].TrackingToken(),
              "summer/summer/");
    // One entry for two launches: the first, whose referrer named no campaign, sent nothing. In
    // the second, fb is recognised as playstore-facebook, and utm_campaign serves as both id and
    // name.
    EXPECT_THAT(Sent(Route::attribution),
                ElementsAre(fmt::format("POST /api/v2/track/attribution form attribution_source=playstore-facebook"
                                        "&device_id=dev1&{}&attribution_data={}",
                                        thisPackage, Web::Escape(R"({"utm_source":"fb","utm_campaign":"summer"})"))));
}

TEST_F(InstallTest, AReferrerThatFailsOrIsLateLeavesItToTheStartLink) {
    const struct {
        const char* settings;
        float seconds;
        // A failure that is reported hands over to the start link at once and logs one error. A
        // service that disconnects or answers too late is given 5 seconds, and running out of them
        // is no error.
        std::size_t errors;
    } cases[] = {{"fault: create", 0, 1},   {"fault: connect", 0, 1},    {"fault: details", 0, 1},
                 {"responseCode: 2", 0, 1}, {"fault: disconnect", 5, 0}, {"delaySeconds: 6", 5, 0}};
    int launches = 0;
    for (const auto& [settings, seconds, errors] : cases) {
        SCOPED_TRACE(settings);
        LaunchAfresh(fmt::format("installReferrer: {{referrer: 'tracking_token=t1', {}}}", settings));
        Links::SetStartLink("game://open");
        WatchInstalls();
        ASSERT_TRUE(UntilLogged("App abierta con URL inicial", ++launches));
        EXPECT_NEAR(Time::Now(), seconds, 0.1);
        // Carries the run past the sixth second, when the late referrer arrives. Its token comes
        // after the start link has been taken and must not be verified any more.
        RunFor(7);
        EXPECT_EQ(TakeErrors().size(), errors);
    }
    EXPECT_THAT(Sent(Route::verify), IsEmpty());
}

TEST_F(InstallTest, AVerificationThatIsRefusedOrUnreadableAnnouncesNothing) {
    Launch();
    WatchInstalls();
    for (const Fault fault : {Fault::error, Fault::empty, Fault::malformed, Fault::wrongTypes}) {
        server.SetFault(Route::verify, fault);
        Links::ActivateDeepLink("game://open?tracking_token=t");
        // TakeErrors empties the list as it reads it, so each round waits for the error of its own
        // fault.
        ASSERT_TRUE(RunUntil([&] { return !TakeErrors().empty(); })) << NameOf(fault);
    }
    EXPECT_THAT(installs, IsEmpty());
    // The failing status is sent three times, and the three unreadable replies once each.
    EXPECT_EQ(Sent(Route::verify).size(), 3u + 3);
}

TEST_F(InstallTest, TheOlderHandlerSendsItsShorterForm) {
    Launch();
    Links::SetStartLink("game://open?tracking_token=t");
    Spawn("DeeplinkHandler: {}");
    ASSERT_TRUE(UntilLogged("Reward received: ITWORKS"));
    // Unlike the manager's request, this one has neither an advertising id nor an attribution
    // source.
    EXPECT_THAT(Sent(Route::verify),
                ElementsAre(fmt::format("POST /api/v2/track/verify-install form tracking_token=t&device_id=dev1&{}",
                                        thisPackage)));
}

TEST_F(InstallTest, AnAcceptedInstallClaimsItsRewardWhenTheSceneSaysSo) {
    LaunchAndLoad();
    Spawn(
        R"({RewardManager: {}, RewardUI: {objectToEnableOnReward: Prize}, children: [{name: Prize, active: false}]})");
    Spawn("DeeplinkManager: {autoCheckRewardsAfterVerification: true}");
    Links::ActivateDeepLink("game://open?tracking_token=t");
    ASSERT_TRUE(RunUntil([] { return Named("Prize").active(); }));
    EXPECT_THAT(Sent(Route::rewards), ElementsAre("GET /api/v2/rewards/pending bearer"));
    EXPECT_THAT(Sent(Route::claim), ElementsAre("POST /api/v2/rewards/claim bearer form tracking_token=t"));
    // The position of a line in the log stands for its time: the check for rewards may start only
    // after the verification has succeeded.
    const std::vector<std::string> lines = LogLines();
    const auto lineOf = [&](std::string_view text) {
        return std::ranges::find_if(lines,
                                    [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
               lines.begin();
    };
    EXPECT_LT(lineOf("Verificación exitosa"), lineOf("Checking for pending rewards..."));
}

TEST_F(InstallTest, OverlappingChecksGrantEachRewardOnceAndAFailedClaimWaitsForALaterCheck) {
    LaunchAndLoad();
    server.AddReward("t1", "FIRST");
    server.AddReward("t2", "SECOND");
    // Nine faults use up the three tries of three sends each that FIRST gets. SECOND then succeeds
    // with the tenth request, which is why it is claimed first and FIRST only by the later check.
    server.SetFault(Route::claim, Fault::error, 9);
    std::vector<std::string> claimed;
    RewardManager& rewards = RewardManager::Instance();
    rewards.OnRewardClaimed.Subscribe(this, [&](const std::string& item) { claimed.push_back(item); });
    rewards.CheckAndClaimPendingRewards();
    rewards.CheckAndClaimPendingRewards();
    ASSERT_TRUE(UntilLogged("Finished processing all rewards"));
    // Two checks over two rewards would grant four if the second were not held back while the
    // first is running.
    EXPECT_EQ(CountLogged("Granting reward"), 2);
    EXPECT_EQ(Sent(Route::claim).size(), 9u + 1);
    EXPECT_THAT(TakeErrors(), Contains("Failed to mark reward FIRST as claimed after 3 attempts"));

    rewards.CheckAndClaimPendingRewards();
    ASSERT_TRUE(UntilLogged("Finished processing all rewards", 2));
    EXPECT_THAT(claimed, ElementsAre("SECOND", "FIRST"));
}

TEST_F(InstallTest, EachClaimIsSentThriceByTheSenderAndTriedThriceASecondApart) {
    LaunchAndLoad();
    server.AddReward("t1", "ITWORKS");
    server.SetFault(Route::claim, Fault::error);
    RewardManager::Instance().CheckAndClaimPendingRewards();
    const std::vector<double> gaps = Gaps(Route::claim, 9);
    // Nine requests have eight gaps between them. Within one send the waits are 1.5 and 3 seconds,
    // and the 1 between such groups is the manager's own pause before it tries again.
    const double expected[] = {1.5, 3, 1, 1.5, 3, 1, 1.5, 3};
    ASSERT_EQ(gaps.size(), std::size(expected));
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.1) << i;
    ASSERT_TRUE(UntilLogged("Failed to mark reward ITWORKS as claimed after 3 attempts"));
    TakeErrors();
}

TEST_F(InstallTest, AManagerThatGoesDuringItsCheckLeavesNothingBehind) {
    LaunchAndLoad();
    server.AddReward("t1", "ITWORKS");
    server.SetFault(Route::rewards, Fault::error, 1);
    RewardManager::Instance().CheckAndClaimPendingRewards();
    ASSERT_TRUE(UntilLogged("Intento 1 fallido"));
    // The manager is destroyed during the 1.5 s wait before its second request. Ten seconds later
    // there must still be only the first.
    RewardManager::Instance().object().Destroy();
    RunFor(10);
    EXPECT_EQ(Sent(Route::rewards).size(), 1u);
}

}  // namespace
}  // namespace Testing
