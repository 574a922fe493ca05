/*
 * Signs in to the online services, fetches the remote configuration and applies it to the lives,
 * the extra-life wait and the localized texts. OnCreate starts Config, which subscribes
 * ApplyRemoteSettings and then asks for the fetch; the values change when the response arrives.
 * Until then, the values described in the scene or the defaults hold.
 */
#include "game/liveops/remote_config_manager.h"

#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "engine/localization/localization.h"
#include "game/flow/persistence.h"

namespace Game {
namespace {

constexpr int defaultLives = 2;
constexpr int defaultWaitSeconds = 3;

/// The value of the key when the game lives with it; otherwise, with a warning, `current`.
int Accepted(const Sdk::IOnlineServices& services, const char* key, int fallback, const AcceptedRange& range,
             int current) {
    const int value = services.GetInt(key, fallback);
    return range.Accepts(key, value) ? value : current;
}

// A missing key and a value that is not a string both give an empty text; asking the library for a
// string from a number would throw.
std::string TextAt(const nlohmann::json& record, std::string_view key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void RemoteConfigManager::Describe(Fields& fields) {
    fields("keys", keys);
    fields("livesAmount", livesAmount);
    fields("extraLife_WaitTime", extraLife_WaitTime);
    fields.Required("livesRange", livesRange);
    fields.Required("extraLife_WaitTimeRange", extraLife_WaitTimeRange);
}

void RemoteConfigManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
    Config();
}

// Offline, the sign-in is skipped but the fetch is still requested. Online, a failed sign-in ends
// the task, with no subscription and no fetch. The subscription comes before the request so that a
// quick answer is not missed.
Task<> RemoteConfigManager::Config() {
    if (Device::IsInternetReachable() && !co_await InitializeRemoteConfigAsync()) co_return;
    Sdk::OnlineServices().fetchCompleted.Subscribe(this, &RemoteConfigManager::ApplyRemoteSettings);
    Sdk::OnlineServices().FetchConfigs({}, {});
}

Task<bool> RemoteConfigManager::InitializeRemoteConfigAsync() {
    Sdk::IOnlineServices& services = Sdk::OnlineServices();
    if (!co_await services.Initialize()) co_return false;
    co_return services.IsSignedIn() || co_await services.SignInAnonymously();
}

// Only a response of remote origin changes anything; the default and cached origins return early
// and leave the fields and texts as they are.
void RemoteConfigManager::ApplyRemoteSettings(const Sdk::ConfigResponse& response) {
    switch (response.origin) {
        case Sdk::ConfigOrigin::Default: Log::Info("No settings loaded this session; using default values."); return;
        case Sdk::ConfigOrigin::Cached:
            Log::Info("No settings loaded this session; using cached values from a previous session.");
            return;
        case Sdk::ConfigOrigin::Remote:
            Log::Info("New settings loaded this session; update values accordingly.");
            break;
    }
    const Sdk::IOnlineServices& services = Sdk::OnlineServices();
    for (const std::string& key : keys) UpdateTermFromJson(services.GetJson(key, "{}"));
    livesAmount = Accepted(services, "lives_amount", defaultLives, livesRange, livesAmount);
    extraLife_WaitTime =
        Accepted(services, "extralife_waittime", defaultWaitSeconds, extraLife_WaitTimeRange, extraLife_WaitTime);
}

void RemoteConfigManager::UpdateTermFromJson(const std::string& json) {
    Log::Info("JSON = {}", json);
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so is skipped on the next line.
    const auto translations = nlohmann::json::parse(json, nullptr, false);
    if (!translations.is_object()) return;
    const std::string term = TextAt(translations, "id");
    if (!Localization::HasTerm(term)) return;
    // Goes through all the game's languages, not those in the JSON: a language the record lacks is
    // handed to Override as an empty text.
    for (const Language language : AllEnumerators<Language>()) {
        Localization::Override(term, language, TextAt(translations, Localization::CodeOf(language)));
    }
}

}  // namespace Game
