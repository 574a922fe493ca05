/*
 * Holds the advertising logic that does not depend on the SDK: counting displays, deciding whether
 * one may begin, awaiting its outcome, and sharing one SDK start among initialisers.
 * BeforeDisplayAd raises the event on which the manager counts a display; DisplayAndWait then asks
 * the SDK and reduces its events to one bool. When an interstitial or rewarded video closes or
 * fails to show, the manager has the next one loaded. The bridges connect to the SDK on a
 * successful OnInitializeAds, so InitializeAds has to come first.
 */
#include "ads/ads_bases.h"

#include <cmath>

#include "framework/utils/persistent_settings.h"
#include "framework/utils/tasks.h"

namespace Zavrolen::Monetization::Ads {
namespace {

constexpr int openTimeoutMilliseconds = 10000;
constexpr int openTimeoutSlices = 2;
// An SDK may report the reward just after the close.
constexpr int lateRewardMilliseconds = 500;

/// Ties go to the even second.
int GameSeconds() {
    return static_cast<int>(std::nearbyint(static_cast<float>(Time::Now())));
}

/// What an awaited display writes in the log, per format.
struct DisplayLines {
    const char* completed;
    const char* failed;
    const char* timedOut;
    const char* cancelTimeout;
};

constexpr DisplayLines appOpenLines{"[ADS] AOA Closed Event received!", "[ADS] AOA Failed Event received!",
                                    "[ADS] AOA Timed out!", "[ADS] AOA Cancel Timeout."};
constexpr DisplayLines rewardedLines{"[ADS] RV Reward Received!", "[ADS] RV Failed Received!", "[ADS] RV Timed out!",
                                     "[ADS] RV Cancel Timeout."};

/// One awaited display. It owns its subscriptions and timers, so nothing hears an event that comes after its end.
class PendingDisplay : public Object {
public:
    explicit PendingDisplay(const DisplayLines& lines) : lines_(lines) {
        Utils::TaskDelay::DelayCall([this] { Finish(lines_.timedOut, false); }, openTimeoutMilliseconds,
                                    timeout_.token(), openTimeoutSlices);
    }

    // The delayed calls hold a bare `this`, so both must be cancelled before the object goes.
    ~PendingDisplay() override {
        timeout_.Cancel();
        lastCall_.Cancel();
    }

    Task<bool> result() const { return result_.task(); }

    // Once open, the advertisement has no time limit: only a completion, a failure or the delayed
    // call after a close can still end the wait. An opening that comes after the result, or a
    // second one, does nothing.
    void Opened() {
        if (result_.IsDone() || timeout_.IsCancelled()) return;
        Log::Info("{}", lines_.cancelTimeout);
        timeout_.Cancel();
    }

    void Completed(bool outcome) { Finish(lines_.completed, outcome); }
    void Failed() { Finish(lines_.failed, false); }

    void FailUnlessFinishedWithin(int milliseconds, const char* line) {
        Utils::TaskDelay::DelayCall([this, line] { Finish(line, false); }, milliseconds, lastCall_.token(), 1);
    }

private:
    // The first outcome wins and later ones are dropped without a log line. If a reward arrives
    // 200 ms after the close, Completed(true) settles the result and the call due at 500 ms
    // changes nothing; with no reward by then, that call settles it as false.
    void Finish(const char* line, bool outcome) {
        if (result_.IsDone()) return;
        Log::Info("{}", line);
        result_.TrySetResult(outcome);
    }

    const DisplayLines& lines_;
    CompletionSource<bool> result_;
    CancellationSource timeout_;
    CancellationSource lastCall_;
};

/// How the one start of the SDK went, for the initialisers that did not make it.
struct SdkStart : Object {
    std::optional<bool> success;
    Event<bool> answered;
};

}  // namespace

void AdsManagerBase::Describe(Fields& fields) {
    fields.Inject(interstitialCallbacks);
    fields.Inject(rewardedCallbacks);
    fields.Inject(adsAOADisplayer);
    fields.Inject(adsIVDisplayer);
    fields.Inject(adsRVDisplayer);
}

void AdsManagerBase::OnCreate() {
    // A failed show leads to a new load just as a close does. A bridge or displayer that is not
    // there is skipped.
    if (interstitialCallbacks) {
        interstitialCallbacks->OnIVClosedEvent.Subscribe(this, &AdsManagerBase::OnLoadIV);
        interstitialCallbacks->OnIVErrorEvent.Subscribe(this, [this](int) { OnLoadIV(); });
    }
    if (rewardedCallbacks) {
        rewardedCallbacks->OnRVClosedEvent.Subscribe(this, &AdsManagerBase::OnLoadRV);
        rewardedCallbacks->OnRVErrorEvent.Subscribe(this, [this](int) { OnLoadRV(); });
    }
    if (adsAOADisplayer) adsAOADisplayer->OnDisplayAdEvent.Subscribe(this, &AdsManagerBase::OnDisplayAOA);
    if (adsIVDisplayer) adsIVDisplayer->OnDisplayAdEvent.Subscribe(this, &AdsManagerBase::OnDisplayIV);
    if (adsRVDisplayer) adsRVDisplayer->OnDisplayAdEvent.Subscribe(this, &AdsManagerBase::OnDisplayRV);
}

int AdsManagerBase::ElapsedTimeWithoutDisplayingAds() const {
    return GameSeconds() - std::min(lastTimeIVDisplayedInSeconds, lastTimeRVDisplayedInSeconds);
}

void AdsManagerBase::OnDisplayAOA(const std::string&) {
    ++displayedAOAAmount;
}

void AdsManagerBase::OnDisplayIV(const std::string&) {
    ++displayedIVAmount;
    lastTimeIVDisplayedInSeconds = GameSeconds();
}

void AdsManagerBase::OnDisplayRV(const std::string&) {
    ++displayedRVAmount;
    lastTimeRVDisplayedInSeconds = GameSeconds();
}

void AdsDisplayerBase::Describe(Fields& fields) {
    fields.Inject(adsManager);
}

void AdsDisplayerBase::BeforeDisplayAd(const std::string& placementName) {
    lastDisplayedPlacement = placementName;
    OnDisplayAdEvent.Raise(placementName);
}

void AdsDisplayerBase::DisplayAdAttempt(const std::string& placement, const std::string& reason) {
    Log::Info("DisplayAdAttemp: PlacementName = {}, Reason = {}", placement, reason);
    OnDisplayAdAttemptEvent.Raise(placement, reason);
}

void AdsAOADisplayer::Describe(Fields& fields) {
    AdsDisplayerBase::Describe(fields);
    fields.Inject(aoaCallbacks);
}

// Refuses silently, whereas the other two formats log and raise an attempt when nothing is loaded.
bool AdsAOADisplayer::CanDisplayAd(const std::string&) {
    return adsManager->Initialized() && adsManager->IsAOALoaded();
}

Task<bool> AdsAOADisplayer::DisplayAndWait(std::string placementName) {
    PendingDisplay display(appOpenLines);
    // All subscriptions precede the request, so an event raised from inside DisplayAdSDKCall is
    // not missed. The lambdas may hold `display` by reference because it stays in the coroutine's
    // frame until the result is there.
    aoaCallbacks->OnAOAOpenedEvent.Subscribe(&display, &PendingDisplay::Opened);
    aoaCallbacks->OnAOAClosedEvent.Subscribe(&display, [&] { display.Completed(true); });
    aoaCallbacks->OnAOAErrorEvent.Subscribe(&display, [&](int) { display.Failed(); });
    DisplayAdSDKCall(placementName);
    co_return co_await display.result();
}

void AdsIVDisplayer::Describe(Fields& fields) {
    AdsDisplayerBase::Describe(fields);
    fields("limitTimeInSeconds", limitTimeInSeconds);
}

bool AdsIVDisplayer::CanDisplayAd(const std::string& placementName) {
    if (!adsManager->Initialized()) return false;
    if (!adsManager->IsIVLoaded()) {
        DisplayAdAttempt(placementName, "NotCached");
        return false;
    }
    // The limit itself is excluded: with 30, an elapsed 30 fails this test and 31 passes.
    if (adsManager->ElapsedTimeWithoutDisplayingAds() > limitTimeInSeconds) return true;
    // With neither an interstitial nor a rewarded video requested yet there is no gap to keep, so
    // a first interstitial may come 12 s into the game.
    if (adsManager->DisplayedIVAmount() == 0 && adsManager->DisplayedRVAmount() == 0) return true;
    DisplayAdAttempt(placementName, "TooSoon");
    return false;
}

void AdsRVDisplayer::Describe(Fields& fields) {
    AdsDisplayerBase::Describe(fields);
    fields.Inject(rvCallbacks);
}

bool AdsRVDisplayer::CanDisplayAd(const std::string& placementName) {
    if (!adsManager->Initialized()) return false;
    if (adsManager->IsRVLoaded()) return true;
    DisplayAdAttempt(placementName, "NotCached");
    return false;
}

Task<bool> AdsRVDisplayer::DisplayAndWait(std::string placementName) {
    PendingDisplay display(rewardedLines);
    rvCallbacks->OnRVOpenedEvent.Subscribe(&display, &PendingDisplay::Opened);
    rvCallbacks->OnRVRewardReceivedEvent.Subscribe(&display, [&](bool earned) { display.Completed(earned); });
    rvCallbacks->OnRVErrorEvent.Subscribe(&display, [&](int) { display.Failed(); });
    // A close alone does not settle the result, since the reward may still follow it; the delayed
    // call supplies the false when none does.
    rvCallbacks->OnRVClosedEvent.Subscribe(&display, [&] {
        display.FailUnlessFinishedWithin(lateRewardMilliseconds, "[ADS] RV Closed without a reward.");
    });
    DisplayAdSDKCall(placementName);
    co_return co_await display.result();
}

// `asked_` stops a repeat on this object, while the settings flag is shared, so the first
// initialiser alone starts the SDK. A later one replays the recorded answer at once, or waits for
// it when the SDK has not answered yet.
void AdsInitializerBase::InitializeAds() {
    if (isInitialized || std::exchange(asked_, true)) return;

    if (!std::exchange(Data::PersistentSettings::Get().AdsInitialized, true)) {
        InitializeCustom();
    } else if (SdkStart& start = Runtime::Get<SdkStart>(); start.success) {
        OnInitializeAds(*start.success);
    } else {
        start.answered.Subscribe(this, &AdsInitializerBase::OnInitializeAds);
    }
}

void AdsInitializerBase::OnInitializeAds(bool success) {
    // Set before the event, so handlers already read Initialized() as true; a failed start sets it
    // as well.
    isInitialized = true;
    (success ? OnInitializeSuccessEvent : OnInitializeFailedEvent).Raise();

    SdkStart& start = Runtime::Get<SdkStart>();
    // Holds for an initialiser that is only passing on the answer, which must not announce it
    // again.
    if (start.success) return;
    // Recorded before the raise: each waiting initialiser enters OnInitializeAds from it and has
    // to stop at the check above.
    start.success = success;
    start.answered.Raise(success);
}

void AdsCallbacksBase::Describe(Fields& fields) {
    fields.Inject(adsInitializer);
}

void AdsCallbacksBase::OnCreate() {
    // The success event is raised once, so the subscription is made at creation; a failed start
    // does not run this handler.
    if (adsInitializer) adsInitializer->OnInitializeSuccessEvent.Subscribe(this, [this] { InitializeCallbacks(); });
}

void AdsCallbacksBase::SetCachePlacementInfo(AdCachePlacementInfo placementInfo) {
    adCachePlacementInfo = std::move(placementInfo);
}

}  // namespace Zavrolen::Monetization::Ads
