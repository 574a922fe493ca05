/*
 * Answers for an online configuration service from a JSON file, after a configurable wait.
 * FetchConfigs starts Fetch, which loads the file into values_ and then raises fetchCompleted;
 * GetInt and GetJson read values_ and give their fallbacks until a fetch has brought the key.
 * values_ is an object at all times, because Receive refuses anything else.
 */
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/storage/files.h"
#include "sdk/online_services.h"

namespace Sdk {
namespace {

using namespace Engine;

constexpr char tuningFile[] = "remote-tuning.json";

struct Settings {
    void Describe(Fields& fields) {
        fields("delaySeconds", delaySeconds);
        fields("signInFails", signInFails);
        fields("origin", origin);
    }

    float delaySeconds = 0;
    bool signInFails = false;
    ConfigOrigin origin = ConfigOrigin::Remote;
};

std::optional<std::string> ReadTuning() {
    // A readable file in the data folder hides the shipped one entirely; the two are not merged.
    if (auto own = Files::Read(DataFolder() / tuningFile)) return own;
    const auto shipped = Content::Find(std::string("settings/") + tuningFile);
    return shipped ? Files::Read(*shipped) : std::nullopt;
}

class LocalOnlineServices : public Object, public IOnlineServices {
public:
    Task<bool> Initialize() override {
        co_await WaitRealSeconds(settings_.delaySeconds);
        co_return true;
    }

    Task<bool> SignInAnonymously() override {
        co_await WaitRealSeconds(settings_.delaySeconds);
        co_return signedIn_ = !settings_.signInFails;
    }

    bool IsSignedIn() const override { return signedIn_; }
    void FetchConfigs(const UserAttributes&, const AppAttributes&) override { Fetch(); }

    int GetInt(const std::string& key, int fallback) const override {
        const auto found = values_.find(key);
        // A text or a number with a fraction gives the fallback, and so does an integer that does
        // not fit an int, such as 3000000000.
        if (found == values_.end() || !found->is_number_integer()) return fallback;
        const auto value = found->get<std::int64_t>();
        return std::in_range<int>(value) ? static_cast<int>(value) : fallback;
    }

    std::string GetJson(const std::string& key, std::string fallback) const override {
        const auto found = values_.find(key);
        if (found == values_.end()) return fallback;
        // A text is returned without quotes and anything else as compact JSON, so the array [1, 2]
        // gives [1,2].
        return found->is_string() ? found->get<std::string>() : found->dump();
    }

private:
    Task<> Fetch() {
        co_await WaitRealSeconds(settings_.delaySeconds);
        // The file is read only when origin is Remote, and a failed read is reported as Default.
        // The other origins are announced as configured and leave values_ alone.
        const bool failed = settings_.origin == ConfigOrigin::Remote && !Receive();
        // Raised once values_ is in place, so a handler already reads the new values.
        fetchCompleted.Raise({failed ? ConfigOrigin::Default : settings_.origin});
    }

    bool Receive() {
        auto values = nlohmann::json::parse(ReadTuning().value_or(""), nullptr, false);
        if (!values.is_object()) {
            Log::Warning("{} does not hold a JSON object", tuningFile);
            return false;
        }
        // Replaced only after the new text has proved to be an object, so a failed fetch keeps the
        // previous values.
        values_ = std::move(values);
        return true;
    }

    const Settings settings_ = Read<Settings>(Content::Services()["onlineServices"]);
    bool signedIn_ = false;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace

IOnlineServices& OnlineServices() {
    return Runtime::Get<LocalOnlineServices>();
}

}  // namespace Sdk
