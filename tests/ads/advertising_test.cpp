/*
 * Drives the advertising displayers through the local mediation and checks results, timing, log
 * lines and refusals. Each test composes a fresh game with its own adMediation settings, lets
 * simulated time run, and then asks the displayers resolved from the container. Two clocks matter:
 * cards and time-outs are measured in real seconds, while the gate between interstitials counts
 * game seconds, which stand still while a card is up. Tests that loop over cases compose again for
 * each one, so state does not carry over from case to case.
 */
#include "ads/ads_types.h"
#include "ads/mediation_adapter.h"
#include "support/composition.h"
#include "support/engine_test.h"
#include "support/gestures.h"

namespace Zavrolen::Monetization::Ads {
namespace {

using testing::ElementsAre;

/// The shipped advertising services over the local mediation and its house cards.
class Advertising : public Testing::EngineTest {
protected:
    // The settings text must be a YAML flow mapping, as it is pasted behind the key; {} overrides
    // nothing. The restart comes before the registration and composition, and the displayers are
    // subscribed to last because each composition brings new ones.
    void Compose(const std::string& mediation = "{}") {
        WriteContent("services.yaml", "adMediation: " + mediation);
        Restart([this](RuntimeOptions& options) { options.servicesFile = scratchDir() / "content/services.yaml"; });
        RegisterFrameworkTypes(types());
        RegisterAdsTypes(types());
        Testing::ComposeFromContext({"GameModuleAds"});
        refusals.clear();
        for (IAdsDisplayer* displayer : Displayers()) {
            displayer->OnDisplayAdAttemptEvent.Subscribe(this, [this](auto, auto why) { refusals.push_back(why); });
        }
    }

    // The two seconds cover the start and the first loads, unless the settings given make those
    // slower.
    void ComposeAndLoad(const std::string& mediation = "{}") {
        Compose(mediation);
        RunFor(2);
    }

    IAdsManager& state() { return container().Resolve<IAdsManager>(); }
    IAdsAOADisplayer& appOpen() { return container().Resolve<IAdsAOADisplayer>(); }
    IAdsIVDisplayer& interstitial() { return container().Resolve<IAdsIVDisplayer>(); }
    IAdsRVDisplayer& rewarded() { return container().Resolve<IAdsRVDisplayer>(); }
    std::vector<IAdsDisplayer*> Displayers() { return {&appOpen(), &interstitial(), &rewarded()}; }

    // Game time stops while a card is up, so this may take more real time than the difference in
    // seconds suggests.
    void RunUntilGameSecond(double second) {
        ASSERT_TRUE(RunUntil([&] { return Time::Now() >= second; }, 100));
    }

    std::vector<std::string> refusals;
};

// Each case sets one fault, may press one object after a second, and expects one answer, at one
// time, with one log line. The time-out shows as the 10 s of the cases that never open.
TEST_F(Advertising, EveryWayThatAnAwaitedDisplayCanEndAnswersItsCaller) {
    const struct {
        const char* what;
        bool isRewarded;
        const char* fault;
        const char* pressed;  // After one second.
        bool result;
        float seconds;
        const char* line;
    } cases[] = {
        {"app-open, sat out", false, "none", nullptr, true, 2, "[ADS] AOA Closed Event received!"},
        {"app-open, pressed away", false, "none", "Tip", true, 1, "[ADS] AOA Closed Event received!"},
        {"app-open, error", false, "showError", nullptr, false, 0, "[ADS] AOA Failed Event received!"},
        {"app-open, never opened", false, "neverOpens", nullptr, false, 10, "[ADS] AOA Timed out!"},
        {"rewarded, watched", true, "none", nullptr, true, 5, "[ADS] RV Reward Received!"},
        {"rewarded, a stray press", true, "none", "Tip", true, 5, "[ADS] RV Reward Received!"},
        {"rewarded, closed early", true, "none", "Close", false, 1.5f, "[ADS] RV Closed without a reward."},
        {"rewarded, reward after the close", true, "lateReward", nullptr, true, 5.2f, "[ADS] RV Reward Received!"},
        {"rewarded, error", true, "showError", nullptr, false, 0, "[ADS] RV Failed Received!"},
        {"rewarded, never opened", true, "neverOpens", nullptr, false, 10, "[ADS] RV Timed out!"},
        {"rewarded, nothing loaded", true, "noFill", nullptr, false, 0, "PlacementName = PLACE, Reason = NotCached"},
    };
    for (const auto& [what, isRewarded, fault, pressed, result, seconds, line] : cases) {
        SCOPED_TRACE(what);
        // The doubled braces come out as single ones, giving for example {rewarded: {fault:
        // noFill}}.
        ComposeAndLoad(fmt::format("{{{}: {{fault: {}}}}}", isRewarded ? "rewarded" : "appOpen", fault));
        // Several cases expect the same line, so the count is compared with the one before the
        // display.
        const int linesBefore = CountLogged(line);
        const double start = Time::RealNow();
        const Task<bool> display = isRewarded ? rewarded().DisplayAd("PLACE") : appOpen().DisplayAd("PLACE");
        if (pressed) {
            RunFor(1);
            EXPECT_TRUE(Time::IsHeld());
            Testing::PushClick(Testing::MiddleOf(Named(pressed)));
        }
        ASSERT_TRUE(RunUntil([&] { return display.IsDone(); }));
        EXPECT_EQ(display.Result(), result);
        EXPECT_NEAR(Time::RealNow() - start, seconds, 0.2);
        EXPECT_EQ(CountLogged(line), linesBefore + 1);
        Step(2);
        // However the display ended, the game clock must be running again, or the game would stay
        // paused.
        EXPECT_FALSE(Time::IsHeld());
    }
}

// The card opens at 3 s, inside the limit of 10 s, and closes at 3 + 20 = 23 s. So the display is
// still pending at 22 s and done at 23.5 s.
TEST_F(Advertising, AnAdvertisementThatHasOpenedOutlastsTheTimeOut) {
    ComposeAndLoad("{appOpen: {openSeconds: 3, showSeconds: 20}}");
    const Task<bool> display = appOpen().DisplayAd("LAUNCH");
    RunFor(22);
    EXPECT_FALSE(display.IsDone());
    RunFor(1.5f);
    EXPECT_TRUE(display.Result());
    EXPECT_EQ(CountLogged("[ADS] AOA Cancel Timeout."), 1);
    EXPECT_EQ(CountLogged("[ADS] AOA Timed out!"), 0);
}

// The second round makes the interstitial and the video fail to show, which must lead to a new
// load just as a normal close does.
TEST_F(Advertising, InterstitialsAndVideosAreLoadedAgainButTheAppOpenOneIsNot) {
    for (const char* mediation : {"{}", "{interstitial: {fault: showError}, rewarded: {fault: showError}}"}) {
        ComposeAndLoad(mediation);
        for (IAdsDisplayer* displayer : Displayers()) {
            displayer->DisplayAd("PLACE");
            // Six seconds outlast the longest of these cards, the video of 5 s, so the displays do
            // not overlap.
            RunFor(6);
        }
        EXPECT_FALSE(state().IsAOALoaded());
        EXPECT_TRUE(state().IsIVLoaded());
        EXPECT_TRUE(state().IsRVLoaded());
        // The sum is 3 in the second round too, where two of the three displays end in an error,
        // so those count as well.
        EXPECT_EQ(state().DisplayedAOAAmount() + state().DisplayedIVAmount() + state().DisplayedRVAmount(), 3);
    }
}

// After the interstitial at 10 s, asking at 25 s and at 30.4 s is too soon, while 31 s, which is
// 21 s later, passes.
TEST_F(Advertising, TheGateCountsFromTheOlderOfTheLastInterstitialAndTheLastVideo) {
    ComposeAndLoad();
    const struct {
        double second;
        bool allowed;
    } asks[] = {{10, true}, {25, false}, {30.4, false}, {31, true}};
    for (const auto& [second, allowed] : asks) {
        RunUntilGameSecond(second);
        EXPECT_EQ(interstitial().CanDisplayAd("PLACE"), allowed) << second;
        // The result is read straight after the call with no frame run in between, so this display
        // has to answer at once.
        if (allowed) EXPECT_TRUE(interstitial().DisplayAd("PLACE").Result());
    }
    RunUntilGameSecond(40);
    rewarded().DisplayAd("PLACE");
    RunUntilGameSecond(50);
    // Counted from the interstitial at 31 s and not from the video at 40 s: 50 - 31 = 19. That is
    // refused under the limit in force and allowed once it is 18.
    EXPECT_EQ(state().ElapsedTimeWithoutDisplayingAds(), 19);
    EXPECT_FALSE(interstitial().CanDisplayAd("PLACE"));
    interstitial().SetAdsFrecuencyLimit(18);
    EXPECT_TRUE(interstitial().CanDisplayAd("PLACE"));
    // One refusal each for the asks at 25 s, 30.4 s and 50 s.
    EXPECT_THAT(refusals, ElementsAre("TooSoon", "TooSoon", "TooSoon"));
}

// Before the start has answered, a refusal raises no event. Afterwards the manager counts as
// initialized even though the start failed.
TEST_F(Advertising, NothingShowsBeforeTheStartOrAfterAFailedOne) {
    Compose("{startFails: true}");
    for (IAdsDisplayer* displayer : Displayers()) EXPECT_FALSE(displayer->CanDisplayAd("PLACE"));
    EXPECT_TRUE(refusals.empty());

    RunFor(5);
    EXPECT_TRUE(state().Initialized());
    for (IAdsDisplayer* displayer : Displayers()) EXPECT_FALSE(displayer->CanDisplayAd("PLACE"));
    // Three displayers are asked but two events are expected: one of them refuses without raising
    // any.
    EXPECT_THAT(refusals, ElementsAre("NotCached", "NotCached"));
}

// A video counts as loading from the composition on, even before the start has answered, except
// when the mediation does not offer the format at all.
TEST_F(Advertising, AVideoIsOnItsWayUntilItHasLoadedOrCannotBeHad) {
    const struct {
        const char* mediation;
        bool beforeTheStart;
        bool afterIt;
    } cases[] = {
        {"{startFails: true}", true, false},
        {"{rewarded: {fault: noFill}}", true, false},
        {"{rewarded: {fault: absent}}", false, false},
        {"{rewarded: {loadSeconds: 3}}", true, true},
    };
    for (const auto& [mediation, beforeTheStart, afterIt] : cases) {
        SCOPED_TRACE(mediation);
        Compose(mediation);
        EXPECT_EQ(state().IsRVLoading(), beforeTheStart);
        RunFor(2);
        EXPECT_EQ(state().IsRVLoading(), afterIt);
    }
    RunFor(3);
    ASSERT_TRUE(state().IsRVLoaded());
    EXPECT_FALSE(state().IsRVLoading());
    rewarded().DisplayAd("PLACE");
    // The card closes after 5 s and the next load takes 3 s, so at 6 s it is still under way.
    RunFor(6);
    EXPECT_TRUE(state().IsRVLoading()) << "the next one, after the close";
}

// The start answers at 2 s. One extra initialiser asks at 1.5 s and has to wait for that answer;
// the other asks at 3.5 s, when it is already known. Both must report the same outcome.
TEST_F(Advertising, ALaterInitialiserReportsTheFirstStartsRealAnswer) {
    for (const bool fails : {false, true}) {
        Compose(fmt::format("{{startSeconds: 2, startFails: {}}}", fails));
        std::vector<bool> answers;
        const auto another = [&] {
            auto& initializer = Spawn("MediationInitializer: {}").Require<MediationInitializer>();
            initializer.OnInitializeSuccessEvent.Subscribe(this, [&] { answers.push_back(true); });
            initializer.OnInitializeFailedEvent.Subscribe(this, [&] { answers.push_back(false); });
            initializer.InitializeAds();
        };
        RunFor(1.5f);
        another();
        // An answer at this point would be made up, since the start is still running.
        EXPECT_TRUE(answers.empty());
        RunFor(2);
        another();
        RunFor(3);
        EXPECT_THAT(answers, ElementsAre(!fails, !fails));
    }
}

// Three payments are reported: the one the local mediation raises itself on opening, with the
// value 0, and two raised by hand.
TEST_F(Advertising, RevenueKeepsTheCallersInfoOnlyForItsOwnPlacement) {
    ComposeAndLoad();
    std::vector<AdCachePlacementInfo> reports;
    container().Resolve<IAdsRVCallbacks>().OnRVRewardAdPayReceivedEvent.Subscribe(
        this, [&](const AdCachePlacementInfo& report) { reports.push_back(report); });

    rewarded().DisplayAd({.placementName = "COMPLETE_INTERACTION", .info = "DOOR"});
    RunFor(1);
    const auto& paid = Sdk::AdMediation().Format(Sdk::AdFormat::Rewarded)->revenuePaid;
    // A missing currency has to arrive as an empty text.
    paid.Raise({"COMPLETE_INTERACTION"}, Sdk::AdValue{0.5, std::nullopt, "estimated"});
    // No display was asked for at this placement, so the report keeps only its name and the
    // platform; the info, value, currency and precision are left out.
    paid.Raise({"ELSEWHERE"}, Sdk::AdValue{0.5, "EUR", "exact"});

    EXPECT_THAT(reports, ElementsAre(AdCachePlacementInfo{"COMPLETE_INTERACTION", "DOOR", 0, "exact", "USD", "MED"},
                                     AdCachePlacementInfo{"COMPLETE_INTERACTION", "DOOR", 0.5, "estimated", "", "MED"},
                                     AdCachePlacementInfo{.placementName = "ELSEWHERE", .platform = "MED"}));
}

// Each behaviour is spawned while the start is still pending, so it has to wait for its
// advertisement and then show it a single time.
TEST_F(Advertising, SceneBehavioursShowOnceAsSoonAsTheyAsk) {
    const struct {
        const char* behaviour;
        float seconds;
    } cases[] = {{"ShowAOAOnAdReady: {}", 4.5f},
                 {"ShowIVOnStartDelayed: {}", 5},
                 {"ShowRVOnStartDelayed: {showAdDelay: 2.5}", 5.5f}};
    for (const auto& [behaviour, seconds] : cases) {
        SCOPED_TRACE(behaviour);
        Compose("{startSeconds: 3}");  // Loaded after 4.3 s.
        Spawn(behaviour);
        // The clock is held only while a card is up, so this stops at the moment of the display.
        ASSERT_TRUE(RunUntil(Time::IsHeld));
        // Compared as an absolute time, which relies on the restart in Compose setting the real
        // clock back to zero for each case.
        EXPECT_NEAR(Time::RealNow(), seconds, 0.25);
        // A minute is long enough for a repeated display to show up in the sum.
        RunFor(60);
        EXPECT_EQ(state().DisplayedAOAAmount() + state().DisplayedIVAmount() + state().DisplayedRVAmount(), 1);
    }
}

}  // namespace
}  // namespace Zavrolen::Monetization::Ads
