#include "cloud/analytics/analytics_manager.h"
#include "cloud/cloud_types.h"
#include "cloud/storage/save_glue.h"
#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "support/composition.h"
#include "support/engine_test.h"

namespace Zavrolen::Data::Cloud {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Keeps the dictionary before it waits, so a refused save still shows what was sent. The answer
// comes a frame later, which leaves time in which the data is on its way but has not arrived.
struct TestSaver : CloudSaverBase {
    Task<bool> SaveDataSDK(DataDictionary data, std::string) override {
        sent = std::move(data);
        co_await NextFrame();
        co_return succeeds;
    }

    DataDictionary sent;
    bool succeeds = true;
};

// Answers without waiting for a frame, so its effects can be checked right after the call.
struct TestLoader : CloudLoaderBase<int> {
    Task<bool> LoadDataSDK(std::string dataName) override { co_return dataName == "there"; }
};

struct FailingEraser : CloudEraserBase {
    Task<bool> EraseDataSDK(std::string) override { co_return false; }
};

struct Mergeable : Component, ICloudMergeable {
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

/// A back-end that notes each event that reaches it, and the dictionary it came with.
struct RecordingAnalytics : Component, Analytics::ICloudAnalytics {
    std::string GetServiceName() const override { return name; }
    void LogEvent(const std::string& eventName, const std::string&, const Analytics::EventValue& data) override {
        received->push_back(name + " " + eventName);
        values.push_back(data);
    }
    void LogEvent(const std::string& eventName) override { received->push_back(name + " " + eventName); }
    void LogEvent(const std::string& eventName, const Analytics::EventParameters& dictionary) override {
        received->push_back(name + " " + eventName);
        // Only the address is kept, to prove that the hub hands on the caller's own dictionary. It
        // is good only as long as that dictionary lives.
        dictionaries.push_back(&dictionary);
    }

    std::string name;
    // Shared by the back-ends, so that the order between them shows. It must be set before the
    // first event, as it is dereferenced unchecked.
    std::vector<std::string>* received = nullptr;
    std::vector<const Analytics::EventParameters*> dictionaries;
    std::vector<Analytics::EventValue> values;
};

struct Faulty : Component {
    void OnStart() override { throw std::runtime_error("out of biscuits"); }
};

class CloudTest : public Testing::EngineTest {
protected:
    void Prepare(std::string_view services = "") {
        WriteContent("settings/services.yaml", services);
        // Restarting comes after the settings are written, so that the new run finds them, and
        // before the types are registered, so that they go into the new run's registry.
        Restart();
        RegisterFrameworkTypes(types());
        RegisterCloudTypes(types());
        // The composition names these two by type in its text, so they must be registered. The
        // other helpers are added in code.
        types().Add<TestSaver, FailingEraser>();
    }

    void StartBasic(std::string_view services = "") {
        Prepare(services);
        Testing::ComposeFromContext({"GameModuleUtils", "Backend_GameModuleCloud_Basic"},
                                    "InitializeRemoteConfigOnCloudInitialized: {}");
        RunFor(1);
    }

    // The doubled braces are format escapes: the eraser's line becomes "eraser:
    // {BackendCloudEraser: {}}". The parameter names v and g given here are the keys under which
    // the saved dictionary carries the two values.
    void StartWithStorage(std::string_view eraser = "BackendCloudEraser") {
        Prepare();
        WriteContent("save/test.yaml",
                     "version: {type: int, parameterName: v}\ngame: {type: string, parameterName: g}");
        Testing::ComposeFromContext({"GameModuleUtils", "GameModuleFileSaveLocalData"}, fmt::format(R"(
Backend_GameModuleCloud:
  authenticator: {{BackendCloudAuthenticator: {{}}}}
  initializer: {{BackendCloudInitializer: {{}}}}
  storageManager: {{CloudStorageManagerBase: {{localSaveVersionParameter: version}}}}
  saver: {{TestSaver: {{}}}}
  eraser: {{{}: {{}}}}
  cloudRemoteconfigInitializer: {{BackendCloudRemoteConfigInitializer: {{}}}}
  cloudRemoteConfigLoader: {{BackendCloudRemoteConfigLoader: {{}}}}
InitializeRemoteConfigOnCloudInitialized: {{}}
CloudServiceSaveDataListener: {{saveVersion: version, gameVersion: game}}
RefreshLocalDataOnBeforeSaveCloudData: {{}}
AddBoolParameterToCloudDataOnBeforeSaveCloudData: {{parameterName: direct_to_play}}
DisableCloudSaverOnEraseCloudDataConsequence: {{}}
EraseLocalAndCloudData: {{}})",
                                                                                                    eraser));
        RunFor(1);
    }

    static TestSaver& saver() { return *Scenes::Find<TestSaver>(); }
};

TEST_F(CloudTest, TheHubSkipsExactlyTheNamedBackEndsAndKeepsTheirOrder) {
    using Analytics::AnalyticsManager;
    std::vector<std::string> received;
    // With no back-end bound yet, an event is dropped quietly.
    EXPECT_NO_THROW(Scenes::Create("Unheard").Add<AnalyticsManager>().LogEvent("Lost", {}));
    for (const char* name : {"BK", "TLM"}) {
        auto& backEnd = Scenes::Create(name).Add<RecordingAnalytics>();
        backEnd.name = name;
        backEnd.received = &received;
        container().BindInstance<Analytics::ICloudAnalytics>(backEnd);
    }
    AnalyticsManager& hub = Scenes::Create("Hub").Add<AnalyticsManager>();

    // Names must match exactly: "tlm" skips nobody, and naming "TLM" twice is the same as naming
    // it once.
    const struct {
        AnalyticsManager::Services skip;
        std::vector<std::string> reached;
    } cases[] = {{{}, {"BK", "TLM"}},          {{"TLM"}, {"BK"}},       {{"BK"}, {"TLM"}}, {{"BK", "TLM"}, {}},
                 {{"tlm", ""}, {"BK", "TLM"}}, {{"TLM", "TLM"}, {"BK"}}};
    for (const auto& [skip, reached] : cases) {
        received.clear();
        hub.LogEvent("Screen_Splash", skip);
        std::vector<std::string> expected;
        for (const std::string& name : reached) expected.push_back(name + " Screen_Splash");
        EXPECT_EQ(received, expected) << "skipping " << testing::PrintToString(skip);
    }

    const Analytics::EventParameters dictionary{{"Group", "B"}};
    hub.LogEvent("AB_Test", dictionary, {});
    // BK is skipped, so the number must turn up at TLM alone.
    hub.LogEvent("Level", "number", std::int64_t{3}, {"BK"});
    const auto& bk = Named("BK").Require<RecordingAnalytics>();
    const auto& tlm = Named("TLM").Require<RecordingAnalytics>();
    EXPECT_EQ(bk.dictionaries, std::vector{&dictionary});
    EXPECT_EQ(tlm.dictionaries, std::vector{&dictionary});
    EXPECT_TRUE(bk.values.empty());
    EXPECT_TRUE(tlm.values == std::vector<Analytics::EventValue>{std::int64_t{3}});
}

TEST_F(CloudTest, TheUserAndTheActivatedValuesOutlastAFailedFetch) {
    Files::Replace(dataDir() / "remote-config.json", R"({"big": 5000000000, "loud": " TRUE ", "one": 1})");
    StartBasic();
    const std::string user = container().Resolve<ICloudAuthenticator>().ID();
    // This start's own fetch fails, so the values read below must have been kept from before.
    StartBasic("cloud: {fetchFails: true}");
    EXPECT_EQ(container().Resolve<ICloudAuthenticator>().ID(), user);
    EXPECT_FALSE(container().Has<ICloudSaver>());

    auto& loader = container().Resolve<RemoteConfig::ICloudRemoteConfigLoader>();
    std::int64_t big = 0;
    int small = 1;
    float unsupported = 0;
    std::string version;
    EXPECT_TRUE(loader.TryLoadValue("big", big) && loader.TryLoadValue("Version", version));
    EXPECT_EQ(big, 5'000'000'000);
    EXPECT_EQ(version, Application::Version());
    // 5,000,000,000 is above 2,147,483,647, the most a 32-bit int holds. The load is refused and
    // logged, not cut down to fit.
    EXPECT_FALSE(loader.TryLoadValue("big", small));
    // A type the loader does not support is a mistake in the calling code, so it throws where a
    // bad value only returns false.
    EXPECT_THROW(loader.TryLoadValue("big", unsupported), std::logic_error);
    bool loud = false;
    EXPECT_TRUE(loader.TryLoadValue("loud", loud) && loud);
    // Spaces and capitals were accepted in " TRUE ", but 1 is not a bool. The variable held true
    // until now, so this also shows that a failed load resets it to false.
    EXPECT_FALSE(loader.TryLoadValue("one", loud) || loud);
    // Exactly two entries: the unsupported type threw without logging.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("CLOUD BACKEND REMOTE CONFIG: Could not INT parse value for big"),
                            HasSubstr("CLOUD BACKEND REMOTE CONFIG: Could not BOOL parse value for one")));

    container().Resolve<ICloudAuthenticator>().SignOut();
    EXPECT_EQ(container().Resolve<ICloudAuthenticator>().ID(), "undefined");
}

TEST_F(CloudTest, AFetchedTextIsLoggedOnOneLineWithItsControlsEscaped) {
    // The JSON parser turns these escapes into a real line break and a real escape character.
    // Written out raw, the text would start a second log line that looks like an error of its own.
    Files::Replace(dataDir() / "remote-config.json", R"({"motto": "fine\nerror: forged\u001b[2J"})");
    Prepare();
    Testing::ComposeFromContext({"GameModuleUtils", "Backend_GameModuleCloud_Basic"},
                                "InitializeRemoteConfigOnCloudInitialized: {}\n"
                                "FetchStringParameterOnCloudRemoteConfigInitialized: {parameterName: motto}");
    RunFor(1);
    const std::vector<std::string> lines = LogLines();
    EXPECT_THAT(lines, testing::Contains(HasSubstr(R"(GOT RESULT, motto: fine\nerror: forged\x1B[2J)")));
    EXPECT_THAT(lines, testing::Each(testing::Not(testing::StartsWith("error: forged"))));
}

TEST_F(CloudTest, OnlyUncaughtExceptionsAfterASignInBecomeCrashReports) {
    // The cancelled sign-in goes first, because a report from a signed-in pass would still be in
    // the file. The flag doubles as the expected number of lines, 0 or 1; the plain error adds
    // none in either pass.
    for (const bool signsIn : {false, true}) {
        StartBasic(signsIn ? "" : "cloud: {signIn: Cancelled}");
        Log::Error("a plain error");
        Scenes::Create("Dog").Add<Faulty>();
        Step();
        TakeErrors();
        const std::string reports = Files::Read(dataDir() / "crash-reports.jsonl").value_or("");
        EXPECT_EQ(std::ranges::count(reports, '\n'), signsIn);
        EXPECT_EQ(reports.find("out of biscuits") != reports.npos, signsIn);
    }
}

TEST_F(CloudTest, ARunMayEndWhileAWorkerIsBusy) {
    // Each pass runs one frame longer than the last, from 10 to 23, and the next restart cuts it
    // off, so the ends fall at different moments of the worker's job.
    for (int frames = 10; frames < 24; ++frames) {
        Prepare();
        Testing::ComposeFromContext({"GameModuleUtils", "Backend_GameModuleCloud_Basic"},
                                    "InitializeRemoteConfigOnCloudInitialized: {}");
        Step(frames);
    }
    // Without a finished load, all the runs might have ended before the worker had done anything.
    EXPECT_GT(CountLogged("Remote data loaded"), 0);
}

TEST_F(CloudTest, DirtyDataIsSentAndStaysDirtyUntilItHasArrived) {
    StartWithStorage();
    EXPECT_TRUE(container().Resolve<ICloudStorageManager>().IsInitialized());
    EXPECT_TRUE(saver().sent.empty());
    SaveLoadDataIntermediaryService intermediary;
    // The service is built by hand, so its dependencies have to be injected before it is
    // initialized.
    container().InjectInto(intermediary);
    intermediary.Initialize();
    auto& callbacks = container().Resolve<ICloudStorageCallbacks>();
    auto& local = container().Resolve<Local::ILocalDataSaver>();
    callbacks.OnVersionSavedChange.Raise(4);
    local.SaveLocalData();

    // The refusal comes first: the data stays dirty, so the second event still has something to
    // send. After a success there would be nothing left to prove a retry with.
    for (const bool succeeds : {false, true}) {
        saver().succeeds = succeeds;
        callbacks.OnReadyToSaveEvent.Raise();
        Step(2);
        EXPECT_EQ(local.IsDirty, !succeeds);
    }
    // The 4 is the version raised above, and the last entry is added by the listener that runs
    // before a save.
    EXPECT_TRUE(saver().sent == (DataDictionary{{"v", 4}, {"g", Application::Version()}, {"direct_to_play", false}}));

    // Signing up sends a fresh record instead of the local data, with its save version at 0.
    saver().SignUp();
    Step(2);
    const DataDictionary record{{"registered", true}, {"versionSave", 0}, {"gameVersion", Application::Version()}};
    EXPECT_TRUE(saver().sent == (DataDictionary{{"Config", record}}));
    EXPECT_EQ(container().Resolve<ICloudStorageManager>().SaveVersion(), 0);
}

TEST_F(CloudTest, ErasingClaimsSuccessOnlyWhenTheCloudAgrees) {
    for (const bool agrees : {false, true}) {
        StartWithStorage(agrees ? "BackendCloudEraser" : "FailingEraser");
        container().Resolve<Local::ILocalDataSaver>().SaveLocalData();
        Scenes::Find<EraseLocalAndCloudData>()->Erase();
        // The local file goes in both cases, even when the cloud refuses.
        EXPECT_FALSE(Files::Exists(dataDir() / "Data.json"));
        // A refusal gives no success line and one error, and saving on exit stays on. An agreement
        // gives the line, no error, and switches saving on exit off, so that leaving does not
        // write the erased data back.
        EXPECT_EQ(CountLogged("ALL DATA ERASED SUCCESSFULLY!!"), agrees);
        EXPECT_EQ(TakeErrors().size(), !agrees);
        EXPECT_EQ(saver().SaveDataOnExit, !agrees);
    }
}

TEST_F(CloudTest, OnlyASuccessfulLoadRefreshesAMergeable) {
    auto& loader = Scenes::Create("Loader").Add<TestLoader>();
    container().BindInstance<ICloudLoader<int>>(loader);
    auto& mergeable = Scenes::Create("Data").Add<Mergeable>();
    // Added only after the loader is bound, and on the same object as the component it refreshes.
    mergeable.object().Add<RefreshMergeableOnCloudDataLoaded<int>>();
    loader.LoadData("missing");
    loader.LoadData("there");
    // Two loads but one refresh: the missing data must not count.
    EXPECT_EQ(mergeable.refreshes, 1);
}

}  // namespace
}  // namespace Zavrolen::Data::Cloud
