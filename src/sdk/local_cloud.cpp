/*
 * Plays the part of the cloud and telemetry services on the local machine, appending their records
 * as JSON lines in the data folder. Configuration passes through stages: Fetch reads a file into
 * fetched_, Activate copies that to active_ and saves it for the next run, and Value looks in
 * active_ before defaults_. The dependency check, sign-in and fetch go through OnWorker, which
 * waits, works on another thread and resumes a frame later. Crashes are noted under a mutex by the
 * logging threads, and written in the Destruction phase and by the destructor.
 */
#include <future>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/content.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/uncaught.h"
#include "engine/storage/files.h"
#include "engine/storage/stored_settings.h"
#include "sdk/cloud_backend.h"
#include "sdk/telemetry.h"

namespace Sdk {
namespace {

using namespace Engine;
using Json = nlohmann::ordered_json;
using Values = ICloudBackend::Values;

constexpr std::uintmax_t maxLogBytes = 1 << 20;
constexpr char configFile[] = "remote-config.json";
constexpr char activeConfigFile[] = "remote-config-active.json";
constexpr char userEntry[] = "cloud_user_id";

Json ToJson(const EventParameters& parameters) {
    Json object = Json::object();
    for (const auto& [key, value] : parameters) {
        // Taking the slot first puts the key into the object even when the value is a monostate,
        // which leaves it as a JSON null.
        Json& slot = object[key];
        std::visit(
            [&]<class T>(const T& held) {
                if constexpr (!std::same_as<T, std::monostate>) slot = held;
            },
            value);
    }
    return object;
}

void AppendRecord(const char* file, Json record) {
    record["time"] = std::chrono::system_clock::to_time_t(Time::UtcNow());
    // Bytes that are not valid UTF-8 are replaced, where the default handler would make dump
    // throw. The indent of -1 keeps the record on a single line.
    Files::AppendLine(DataFolder() / file, record.dump(-1, ' ', false, Json::error_handler_t::replace), maxLogBytes);
}

/// A JSON object of texts, numbers and booleans, each as text; nothing for anything else.
std::optional<Values> ReadValues(const std::filesystem::path& path) {
    // A missing file is parsed as an empty text. With exceptions turned off that gives a discarded
    // value, which is no object, so it ends like broken JSON.
    const auto object = nlohmann::json::parse(Files::Read(path).value_or(""), nullptr, false);
    if (!object.is_object()) return std::nullopt;
    Values values;
    for (const auto& [name, value] : object.items()) {
        // One nested array or object rejects the whole file. Otherwise a text is kept without its
        // quotes and the rest as dump writes it, so the number 5 becomes the text 5.
        if (value.is_structured()) return std::nullopt;
        values[name] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return values;
}

struct CloudSettings {
    void Describe(Fields& fields) {
        fields("delaySeconds", delaySeconds);
        fields("dependencies", dependencies);
        fields("signIn", signIn);
        fields("fetchFails", fetchFails);
    }

    float delaySeconds = 0;
    DependencyStatus dependencies = DependencyStatus::Available;
    SignInResult::Outcome signIn = SignInResult::Outcome::Completed;
    bool fetchFails = false;
};

class LocalCloudBackend : public Object, public ICloudBackend {
public:
    LocalCloudBackend() {
        const std::filesystem::path path = DataFolder() / activeConfigFile;
        // Values activated in an earlier run are in force again before any fetch.
        if (auto kept = ReadValues(path)) {
            active_ = std::move(*kept);
        } else if (Files::Exists(path)) {
            Files::SetAside(path, "it is not a JSON object of plain values");
        }
        Runtime::On(Phase::Destruction, this, [this] { WriteCrashReports(); });
    }

    ~LocalCloudBackend() override {
        // The listener goes first, so that no crash can be noted after the last write.
        crashListener_.reset();
        WriteCrashReports();
    }

    Task<DependencyStatus> CheckAndFixDependencies() override {
        return OnWorker([status = settings_.dependencies] { return status; });
    }

    void SetLogLevel(CloudLogLevel level) override { logLevel_ = level; }
    bool HasApp() const override { return hasApp_; }
    void DisposeApp() override { hasApp_ = false; }

    Task<SignInResult> SignInAnonymously() override {
        // The stored id is read here and captured by value, so the worker touches neither the
        // storage nor this object.
        const SignInResult result = co_await OnWorker(
            [outcome = settings_.signIn, known = ProtectedStorage::Get(userEntry)] { return SignIn(outcome, known); });
        if (result.outcome == SignInResult::Outcome::Completed) {
            user_ = result.userId;
            // A known id comes back unchanged, so the storage is written only for a new one, or if
            // the entry changed during the wait.
            if (ProtectedStorage::Get(userEntry) != user_) ProtectedStorage::Set(userEntry, *user_);
        }
        co_return result;
    }

    const std::optional<std::string>& CurrentUser() const override { return user_; }
    void SignOut() override { user_.reset(); }

    Task<> SetDefaults(Values defaults) override {
        defaults_ = std::move(defaults);
        co_return;
    }

    Task<> Fetch() override {
        std::filesystem::path path = DataFolder() / configFile;
        // A file in the data folder wins over the one found under settings. With neither, path
        // keeps pointing into the data folder and the read gives nothing.
        if (!Files::Exists(path)) path = Content::Find(std::string("settings/") + configFile).value_or(path);
        // A failure empties fetched_ as well, so a later Activate has nothing to apply and active_
        // stays in force.
        fetched_ =
            co_await OnWorker([path, fails = settings_.fetchFails] { return fails ? std::nullopt : ReadValues(path); });
        lastFetch_ = {fetched_.has_value(), Time::UtcNow()};
        if (!fetched_ && logLevel_ <= CloudLogLevel::Warning) Log::Warning("Could not fetch {}", path.string());
    }

    FetchInfo LastFetch() const override { return lastFetch_; }

    Task<> Activate() override {
        // With nothing fetched, or nothing new in it, active_ and its file are left as they are.
        if (!fetched_ || *fetched_ == active_) co_return;
        active_ = *fetched_;
        Files::Replace(DataFolder() / activeConfigFile, Json(active_).dump(2));
    }

    std::optional<std::string> Value(const std::string& name) const override {
        // The first hit wins: with a = 1 active and defaults of a = 0 and b = 2, a gives 1 and b
        // gives 2.
        for (const Values* values : {&active_, &defaults_}) {
            if (const auto found = values->find(name); found != values->end()) return found->second;
        }
        return std::nullopt;
    }

    void SetAnalyticsCollectionEnabled(bool enabled) override { collectsAnalytics_ = enabled; }

    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        if (collectsAnalytics_) AppendRecord("analytics.jsonl", {{"event", name}, {"parameters", ToJson(parameters)}});
    }

    void SetCrashCollectionEnabled(bool enabled) override {
        // Turning collection off stops new notes, but crashes already in crashes_ are still
        // written.
        crashListener_.reset();
        if (!enabled) return;
        // The log may call from any thread and holds its lock, so the reports are only noted here.
        crashListener_.emplace([this](const Log::Entry& entry) {
            if (!Log::IsUncaughtException()) return;
            const std::lock_guard lock(crashMutex_);
            crashes_.push_back(entry);
        });
    }

    void SetUncaughtExceptionsFatal(bool fatal) override { exceptionsAreFatal_ = fatal; }

private:
    // Runs on the worker thread, so it is static and gets what it needs as arguments.
    static SignInResult SignIn(SignInResult::Outcome outcome, const std::optional<std::string>& known) {
        if (outcome != SignInResult::Outcome::Completed) {
            return {.outcome = outcome,
                    .error = "The sign-in was refused",
                    .innerErrors = {"cloud.signIn is not Completed"}};
        }
        std::random_device random;
        // Each number is padded to eight hexadecimal digits, so a new id has 24 of them. A known
        // id is returned as it is.
        return {.outcome = outcome,
                .userId = known.value_or(fmt::format("{:08x}{:08x}{:08x}", random(), random(), random()))};
    }

    /// The work runs beside one frame and is collected in the next, so the same seed gives the same run.
    template <class Work>
    Task<std::invoke_result_t<Work>> OnWorker(Work work) {
        co_await WaitRealSeconds(settings_.delaySeconds);
        // The work must own what it uses, since it runs while the main thread goes on with the
        // frame.
        auto answer = std::async(std::launch::async, std::move(work));
        co_await NextFrame();
        // If the work is still going, get blocks until it is done, so the answer arrives in this
        // frame however long it took. An exception thrown by the work comes out here.
        co_return answer.get();
    }

    void WriteCrashReports() {
        // The list is swapped out under the lock and written without it, so a thread that reports
        // a crash meanwhile does not wait for the disk.
        std::unique_lock lock(crashMutex_);
        const std::vector<Log::Entry> crashes = std::exchange(crashes_, {});
        lock.unlock();
        for (const Log::Entry& crash : crashes) {
            AppendRecord("crash-reports.jsonl", {{"message", crash.text}, {"fatal", exceptionsAreFatal_}});
        }
    }

    const CloudSettings settings_ = Read<CloudSettings>(Content::Services()["cloud"]);
    CloudLogLevel logLevel_ = CloudLogLevel::Warning;
    bool hasApp_ = true;
    std::optional<std::string> user_;

    Values defaults_;
    Values active_;
    std::optional<Values> fetched_;
    FetchInfo lastFetch_;

    bool collectsAnalytics_ = true;
    bool exceptionsAreFatal_ = false;
    std::mutex crashMutex_;
    std::vector<Log::Entry> crashes_;
    std::optional<Log::Listener> crashListener_;
};

class LocalTelemetry : public Object, public ITelemetry {
public:
    void Initialize(TelemetryConfig config) override { config_ = std::move(config); }

    void RecordEvent(TelemetryEvent event) override {
        // customize may be left empty. When set, it gets the event by reference, so its changes
        // end up in the record.
        if (config_.customize) config_.customize(event);
        // The key would only open the door of a real service; it is written nowhere.
        AppendRecord("telemetry.jsonl", {{"event", event.name},
                                         {"parameters", ToJson(event.parameters)},
                                         {"app", config_.appId},
                                         {"version", config_.appVersion},
                                         {"develop", config_.developMode}});
    }

private:
    TelemetryConfig config_;
};

}  // namespace

void TelemetryEvent::SetParameter(const std::string& key, EventValue value) {
    // Keeps one entry for each key set this way, but moves a replaced one to the end: with a and b
    // present, setting a again gives b, a.
    std::erase_if(parameters, [&](const auto& parameter) { return parameter.first == key; });
    parameters.emplace_back(key, std::move(value));
}

ICloudBackend& CloudBackend() {
    return Runtime::Get<LocalCloudBackend>();
}

ITelemetry& Telemetry() {
    return Runtime::Get<LocalTelemetry>();
}

}  // namespace Sdk
