/*
 * Fetches remote settings, parses them from text and applies them to ads and analytics.
 * InitializeRemoteConfigOnCloudInitialized starts the initializer, which sets defaults, fetches,
 * activates and then raises its event. Readers answer that event by asking the loader for a typed
 * value, and pass an accepted value to the action component on the same object. Actions must
 * therefore be subscribed in OnCreate, before the event is raised, or they miss the value.
 */
#include "cloud/remote_config/remote_config.h"

#include <strings.h>

#include <charconv>

#include "ads/ads_contracts.h"
#include "cloud/analytics/analytics_manager.h"
#include "cloud/session/cloud_session.h"
#include "engine/device/device.h"
#include "engine/scene/type_registry.h"
#include "framework/utils/time_utils.h"
#include "sdk/cloud_backend.h"

namespace Zavrolen::Data::Cloud::RemoteConfig {
namespace {

// Strips blanks from both ends. In "  12\n" the first other character is at 2 and the last at 3,
// so two characters are kept: "12". Text made only of blanks gives an empty string, since there is
// no position to cut from.
std::string Trimmed(const std::string& text) {
    constexpr char blanks[] = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Texts are kept as they came, blanks included. Being no template, this overload and the one for
// bool win over the numeric template.
bool Parse(const std::string& text, std::string& value) {
    value = text;
    return true;
}

// Case and outer blanks do not matter, so " TRUE" reads as true. The value is true only for
// "true"; the result also accepts "false", and refuses the rest, such as "1" or "yes".
bool Parse(const std::string& text, bool& value) {
    const std::string word = Trimmed(text);
    value = strcasecmp(word.c_str(), "true") == 0;
    return value || strcasecmp(word.c_str(), "false") == 0;
}

template <class Number>
bool Parse(const std::string& text, Number& value) {
    std::string digits = Trimmed(text);
    // std::from_chars takes a minus but no plus, so one leading plus is dropped. "+-5" is left
    // whole and fails, where cutting it would let it pass as -5.
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.erase(0, 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the whole text. Read as an int, "3.5" stops at the point and is
    // refused, "3000000000" is out of range, and empty text holds no number.
    return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

using Sdk::CloudBackend;

// The event is raised only once InitializeSDK has finished with true, because readers load their
// values while it is being raised.
Task<bool> CloudRemoteConfigInitializerBase::Initialize() {
    if (!co_await InitializeSDK()) co_return false;
    Log::Info("CLOUD - REMOTE CONFIG - OnFetchAndActivateSuccessful");
    OnFetchAndActivateSuccessfulEvent.Raise();
    co_return true;
}

void ParameterReader::Describe(Fields& fields) {
    OnCloudRemoteConfigInitialized::Describe(fields);
    fields.Inject(cloudRemoteConfigLoader);
}

void ParameterReader::LogResult(const std::string& parameterName, const Sdk::EventValue& value) {
    // The value is the back-end's text, which may hold anything.
    Log::Info("GOT RESULT, {}: {}", parameterName, Log::Escaped(Sdk::ToText(value)));
}

void AcceptedRange::Describe(Fields& fields) {
    fields("least", least);
    fields("most", most);
    // The check compares the two fields just read, so it has to follow them. With both left out
    // the range is the whole of int and refuses nothing.
    fields.Expect(least <= most, "most", "at least `least`");
}

// Both ends belong to the range: with 10 to 60, a value of 60 passes and 61 is refused.
bool AcceptedRange::Accepts(const std::string& parameterName, int value) const {
    if (value >= least && value <= most) return true;
    Log::Warning("Remote value {} = {} is refused: it must lie from {} to {}", parameterName, value, least, most);
    return false;
}

void FetchIntParameterOnCloudRemoteConfigInitialized::Describe(Fields& fields) {
    FetchParameterOnCloudRemoteConfigInitialized::Describe(fields);
    // The limits are read from the same fields as the parameter name, so in content they sit
    // beside it on the reader.
    range_.Describe(fields);
}

// The reader is looked up on this object by its exact bool class. Without one nothing is
// subscribed and nothing is logged, so a silent action usually means a missing reader. The int and
// string variants work alike.
void DoOnFetchBoolParameterOnCloudRemoteConfig::OnCreate() {
    if (auto* reader = object().Get<FetchBoolParameterOnCloudRemoteConfigInitialized>()) {
        reader->OnFetchParameterEvent.Subscribe(this, [this](bool value) { DOOnFetchBoolParameter(value); });
    }
}

void DoOnFetchIntParameterOnCloudRemoteConfig::OnCreate() {
    if (auto* reader = object().Get<FetchIntParameterOnCloudRemoteConfigInitialized>()) {
        reader->OnFetchParameterEvent.Subscribe(this, [this](int value) { DOOnFetchIntParameter(value); });
    }
}

void DoOnFetchStringParameterOnCloudRemoteConfig::OnCreate() {
    if (auto* reader = object().Get<FetchStringParameterOnCloudRemoteConfigInitialized>()) {
        reader->OnFetchParameterEvent.Subscribe(this, [this](const auto& value) { DOOnFetchStringParameter(value); });
    }
}

// The reader raises this event only after both texts have loaded, so an action gets the pair or no
// call.
void DoOnFetchMultipleStringParameterOnCloudRemoteConfig::OnCreate() {
    if (auto* reader = object().Get<FetchMultipleStringParameterOnCloudRemoteConfigInitialized>()) {
        reader->OnFetchParameterEvents.Subscribe(
            this, [this](const auto& first, const auto& second) { DOOnFetchMultipleStringParameter(first, second); });
    }
}

class BackendCloudRemoteConfigInitializer : public CloudRemoteConfigInitializerBase {
    Task<bool> InitializeSDK() override {
        // Defaults are set before the fetch, so that they are in place if it fails.
        co_await CloudBackend().SetDefaults({{"Version", Application::Version()}, {"Example", "Example"}});
        co_await FetchAndActivate();
        // The result is true whatever became of the fetch; readers then still run, on the values
        // that are in force.
        co_return true;
    }

    Task<> FetchAndActivate() {
        if (!CloudBackend().HasApp()) co_return Log::Error("Do not use Backend until it is properly initialized.");
        Log::Info("Fetching data...");
        co_await CloudBackend().Fetch();

        const Sdk::FetchInfo fetch = CloudBackend().LastFetch();
        // Activation comes only after a successful fetch. Otherwise the values already in force
        // stay.
        if (!fetch.succeeded) co_return;
        co_await CloudBackend().Activate();
        Log::Info("Remote data loaded and ready (last fetch time {0}).",
                  Utils::TimeUtils::ParseDateToString(std::chrono::floor<std::chrono::seconds>(fetch.time)));
    }
};

class BackendCloudRemoteConfigLoader : public CloudRemoteConfigLoaderBase {
    // On entry the value holds an empty instance of the wanted type, and that choice of
    // alternative decides how the text is read.
    bool TryLoad(const std::string& parameterName, Value& value) override {
        // In the order of Value's alternatives; a text always reads.
        constexpr const char* parseErrors[] = {
            "",
            "CLOUD BACKEND REMOTE CONFIG: Could not BOOL parse value for ",
            "CLOUD BACKEND REMOTE CONFIG: Could not DOUBLE parse value for ",
            "CLOUD BACKEND REMOTE CONFIG: Could not INT parse value for ",
            "CLOUD BACKEND REMOTE CONFIG: Could not LONG parse value for ",
        };
        const std::optional<std::string> text = CloudBackend().Value(parameterName);
        if (!text) {
            Log::Error("CLOUD BACKEND REMOTE CONFIG: Could not find value {}", parameterName);
            return false;
        }
        // For an int the variant holds alternative 3, so "12" goes through the numeric Parse and
        // is stored in place. With "abc" that Parse fails and index 3 picks the INT message. A
        // type added to Value needs its message at the same position.
        if (std::visit([&](auto& held) { return Parse(*text, held); }, value)) return true;
        Log::Error("{}{}", parseErrors[value.index()], parameterName);
        return false;
    }
};

class InitializeRemoteConfigOnCloudInitialized : public OnCloudInitialized {
public:
    void Describe(Fields& fields) override {
        OnCloudInitialized::Describe(fields);
        fields.Inject(remoteConfigInitializer_);
    }

private:
    // The task is not awaited here; the outcome reaches the readers through the initializer's
    // event.
    void CloudInitialized() override { remoteConfigInitializer_->Initialize(); }

    Ref<ICloudRemoteConfigInitializer> remoteConfigInitializer_;
};

// The number arrives after the reader's range check, so limits on the seconds belong in the
// reader's content.
class SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig : public DoOnFetchIntParameterOnCloudRemoteConfig {
public:
    void Describe(Fields& fields) override { fields.Inject(adsIVDisplayer_); }

private:
    void DOOnFetchIntParameter(int seconds) override { adsIVDisplayer_->SetAdsFrecuencyLimit(seconds); }

    Ref<Monetization::Ads::IAdsIVDisplayer> adsIVDisplayer_;
};

class DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized
    : public DoOnFetchBoolParameterOnCloudRemoteConfig {
public:
    void Describe(Fields& fields) override {
        fields("placementName", placementName_);
        fields.Inject(adsAOADisplayer_);
    }

private:
    static constexpr float pollSeconds = 0.5f;

    void DOOnFetchBoolParameter(bool wanted) override {
        // The task is started without waiting, so the reader's event is not held up while an ad
        // loads. A false value does nothing.
        if (wanted) ShowWhenReady();
    }

    // Waits before the first question, so at least half a second passes even when an ad is ready.
    // It then asks again every half second until the displayer can show the placement.
    Task<> ShowWhenReady() {
        do {
            co_await WaitRealSeconds(pollSeconds);
        } while (!adsAOADisplayer_->CanDisplayAd(placementName_));
        const bool shown = co_await adsAOADisplayer_->DisplayAd(placementName_);
        Log::Info("Result of AOA is {0}", Sdk::ToText(shown));
    }

    Ref<Monetization::Ads::IAdsAOADisplayer> adsAOADisplayer_;
    std::string placementName_ = "Default";
};

// Works on a pair of strings, so its object needs the reader for two strings, not the one for int.
class SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig
    : public DoOnFetchMultipleStringParameterOnCloudRemoteConfig {
public:
    void Describe(Fields& fields) override {
        fields.Required("event_name", eventName_);
        fields.Required("parameter_1_name", parameter1Name_);
        fields.Required("parameter_2_name", parameter2Name_);
        fields.Inject(analyticsManager_);
    }

private:
    void DOOnFetchMultipleStringParameter(const std::string& first, const std::string& second) override {
        // An empty text loads successfully, so it has to be stopped here; otherwise an event with
        // half its data would be logged.
        if (first.empty() || second.empty()) return;
        // The last list is empty, so no back-end is left out.
        analyticsManager_->LogEvent(eventName_, {{parameter1Name_, first}, {parameter2Name_, second}}, {});
    }

    Ref<Analytics::AnalyticsManager> analyticsManager_;
    std::string eventName_;
    std::string parameter1Name_;
    std::string parameter2Name_;
};

// The readers are defined in the header but registered here. The abstract action bases are not
// listed, since they cannot be created.
void RegisterRemoteConfigTypes(TypeRegistry& types) {
    types.Add<BackendCloudRemoteConfigInitializer, BackendCloudRemoteConfigLoader,
              InitializeRemoteConfigOnCloudInitialized, FetchBoolParameterOnCloudRemoteConfigInitialized,
              FetchIntParameterOnCloudRemoteConfigInitialized, FetchStringParameterOnCloudRemoteConfigInitialized,
              FetchMultipleStringParameterOnCloudRemoteConfigInitialized,
              SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig,
              DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized,
              SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig>();
}

}  // namespace Zavrolen::Data::Cloud::RemoteConfig
