/*
 * Simulates an advertising network with house cards, on timings and faults read from the
 * adMediation settings. Load fetches for one format and raises loaded or loadFailed; Show spends
 * what was loaded, waits for the opening time, then raises openFailed, or opened, revenuePaid,
 * closed and perhaps earned. The formats share one CardScreen, so a second advertisement is
 * refused while a card is up. The waits run on real time, since a card holds the game clock.
 */
#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/scene/scenes.h"
#include "sdk/ad_mediation.h"
#include "sdk/house_card.h"

namespace Sdk {
namespace {

using namespace Engine;

// absent hides the format from Format, noFill fails the load, and the last three take effect in
// Play.
NAMED_ENUM(AdFault, none, absent, noFill, showError, neverOpens, lateReward);

const AdError startError{1, "the start failed"};
const AdError noFillError{2, "no advertisement to show"};
const AdError notLoadedError{3, "nothing is loaded"};
const AdError showError{4, "the advertisement could not be shown"};
const AdError busyError{5, "another advertisement is on screen"};

constexpr float lateRewardSeconds = 0.2f;

struct FormatSettings {
    void Describe(Fields& fields) {
        fields("loadSeconds", loadSeconds);
        fields("openSeconds", openSeconds);
        fields("showSeconds", showSeconds);
        fields("fault", fault);
    }

    float loadSeconds = 0;
    float openSeconds = 0;
    float showSeconds = 0;
    AdFault fault = AdFault::none;
};

struct Settings {
    void Describe(Fields& fields) {
        fields.Required("card", card);
        fields("startSeconds", startSeconds);
        fields("startFails", startFails);
        fields("appOpen", appOpen);
        fields("interstitial", interstitial);
        fields("rewarded", rewarded);
    }

    ObjectTemplate card;
    float startSeconds = 0;
    bool startFails = false;
    FormatSettings appOpen, interstitial, rewarded;
};

/// What the formats share: there is one card, so one advertisement at a time.
class CardScreen {
public:
    explicit CardScreen(ObjectTemplate card) : template_(std::move(card)) {}

    bool Busy() const { return card_ && card_->IsShowing(); }

    // The card is made for the first show and reused as long as card_ still refers to it.
    Task<bool> Show(float seconds, bool rewarded) {
        if (!card_) {
            SceneObject& object = Instantiate(template_);
            object.Persist();
            card_ = object.Require<HouseCard>();
        }
        return card_->Show(seconds, rewarded);
    }

private:
    ObjectTemplate template_;
    Ref<HouseCard> card_;
};

class LocalAdFormat : public Object, public IAdFormat {
public:
    LocalAdFormat(AdFormat format, FormatSettings settings, CardScreen& screen)
        : rewarded_(format == AdFormat::Rewarded), settings_(settings), screen_(screen) {}

    bool Offered() const { return settings_.fault != AdFault::absent; }
    bool IsLoaded() const override { return loaded_; }

    void Load() override {
        // Does nothing while a fetch is running or an advertisement is waiting to be shown. After
        // a noFill the task is done and loaded_ is still false, so another call tries again.
        if (!loaded_ && loading_.IsDone()) loading_ = Fetch();
    }

    // The flag is cleared at once and its old value handed to Play, so a second Show during the
    // opening wait finds nothing loaded, and Load may already fetch the next one.
    void Show(const std::string& placement) override { Play({placement}, std::exchange(loaded_, false)); }

private:
    Task<> Fetch() {
        co_await WaitRealSeconds(settings_.loadSeconds);
        if (settings_.fault == AdFault::noFill) {
            loadFailed.Raise({}, noFillError);
            co_return;
        }
        loaded_ = true;
        loaded.Raise({});
    }

    // The order decides which error is reported: with nothing loaded while a card is up, it is
    // notLoadedError and not busyError.
    std::optional<AdError> Obstacle(bool wasLoaded) const {
        if (!wasLoaded) return notLoadedError;
        if (settings_.fault == AdFault::showError) return showError;
        if (screen_.Busy()) return busyError;
        return std::nullopt;
    }

    Task<> Play(Ad ad, bool wasLoaded) {
        co_await WaitRealSeconds(settings_.openSeconds);
        // No event follows in this case, so a caller that must not wait for good needs a time
        // limit of its own.
        if (settings_.fault == AdFault::neverOpens) co_return;
        if (const auto error = Obstacle(wasLoaded)) {
            openFailed.Raise(ad, *error);
            co_return;
        }

        // The task is kept and awaited further down, so opened and revenuePaid go out without
        // waiting for the card to end.
        const Task<bool> watching = screen_.Show(settings_.showSeconds, rewarded_);
        opened.Raise(ad);
        revenuePaid.Raise(ad, AdValue{0, "USD", "exact"});
        const bool reward = co_await watching && rewarded_;

        // The reward normally comes before closed. With lateReward it comes 0.2 s after: a card of
        // 5 s closes at 5 s and is earned at 5.2 s.
        const bool late = settings_.fault == AdFault::lateReward;
        if (reward && !late) earned.Raise(ad);
        closed.Raise(ad);
        if (reward && late) {
            co_await WaitRealSeconds(lateRewardSeconds);
            earned.Raise(ad);
        }
    }

    const bool rewarded_;
    const FormatSettings settings_;
    CardScreen& screen_;
    bool loaded_ = false;
    Task<> loading_;
};

class LocalAdMediation : public Object, public IAdMediation {
public:
    // House cards collect nothing, so the privacy flags have nothing to change.
    void Start(const AdMediationSetup&) override { Answer(); }

    IAdFormat* Format(AdFormat format) override {
        LocalAdFormat& found = formats_[static_cast<int>(format)];
        return found.Offered() ? &found : nullptr;
    }

private:
    Task<> Answer() {
        co_await WaitRealSeconds(settings_.startSeconds);
        started.Raise(!settings_.startFails, settings_.startFails ? startError : AdError{});
    }

    const Settings settings_ = Read<Settings>(Content::Services()["adMediation"]);
    CardScreen screen_{settings_.card};
    // Format uses the AdFormat value as the index, so the entries must follow the order of those
    // values. settings_ and screen_ have to stay declared above, because they are read and bound
    // here during construction.
    LocalAdFormat formats_[3] = {{AdFormat::AppOpen, settings_.appOpen, screen_},
                                 {AdFormat::Interstitial, settings_.interstitial, screen_},
                                 {AdFormat::Rewarded, settings_.rewarded, screen_}};
};

}  // namespace

IAdMediation& AdMediation() {
    return Runtime::Get<LocalAdMediation>();
}

}  // namespace Sdk
