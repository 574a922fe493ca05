/*
 * Gives each test a runtime of its own over a scratch folder, and collects what is logged. The
 * constructor makes the folder, starts listening to the log and then starts the runtime through
 * Restart. Time moves only when a test steps, by one fixed frame at a time. The destructor ends
 * the runtime, turns the remaining errors into failures and removes the folder.
 */
#include "support/engine_test.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/build_info.h"
#include "engine/engine_types.h"

namespace Testing {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

fs::path MakeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "hollowpine-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    return pattern;
}

}  // namespace

EngineTest::EngineTest()
    : scratchDir_(MakeScratchDir()), listener_([this](const Log::Entry& entry) {
          if (std::getenv("HOLLOWPINE_TEST_LOG")) Log::Print(entry);
          // The lock lets one thread log while the test reads the lists on another.
          const std::scoped_lock lock(logMutex_);
          lines_.push_back(Log::StripRichText(entry.text));
          if (entry.level == Log::Level::Error) errors_.push_back(lines_.back());
      }) {
    fs::create_directories(dataDir());
    Restart();
}

EngineTest::~EngineTest() {
    // The test's own members are gone by now, so its handlers and tasks must not run during the shutdown.
    Expire();
    // The runtime ends before the errors are taken, so those logged during shutdown count too.
    runtime_.reset();
    for (const std::string& error : TakeErrors()) ADD_FAILURE() << "error in the log: " << error;
    // With an error code remove_all reports failure without throwing, which would end the program
    // in a destructor.
    std::error_code ignored;
    fs::remove_all(scratchDir_, ignored);
}

void EngineTest::Restart(const std::function<void(RuntimeOptions&)>& adjust) {
    // The old runtime must be gone first, as the assignment below would build the new one while
    // the old still ran.
    runtime_.reset();
    const fs::path source = BuildInfo::sourceDir;
    RuntimeOptions options;
    options.contentDirs = {scratchDir_ / "content", source / "tests/content", source / "content"};
    options.dataDir = dataDir();
    // This runs after the defaults are set, so a test can change any of them.
    if (adjust) adjust(options);
    runtime_ = std::make_unique<Runtime>(std::move(options));
    RegisterEngineTypes(types());
}

void EngineTest::WriteContent(std::string_view path, std::string_view text) const {
    const fs::path file = scratchDir_ / "content" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

SceneObject& EngineTest::Spawn(std::string_view yaml, SceneObject* parent) {
    return Instantiate(ObjectTemplate(Data::Parse(yaml)), parent);
}

void EngineTest::LoadScene(std::string name) {
    Scenes::Load(std::move(name));
    Step();
}

SceneObject& EngineTest::Named(std::string_view path) {
    if (SceneObject* found = Scenes::FindObject(path, Search::All)) return *found;
    throw std::runtime_error(fmt::format("there is no object '{}'", path));
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->Step(frame);
}

void EngineTest::RunFor(float seconds) {
    // Rounding keeps a tiny float error from losing a frame: 3.15 s is 189 frames. Less than half
    // a frame gives none.
    Step(static_cast<int>(std::lround(seconds / frame)));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, float limitSeconds) {
    // The condition is tested before the first step and ahead of the deadline, so one that already
    // holds costs no frame.
    for (const double end = Time::RealNow() + limitSeconds; !condition(); Step()) {
        if (Time::RealNow() >= end) return false;
    }
    return true;
}

std::vector<std::string> EngineTest::TakeErrors() {
    const std::scoped_lock lock(logMutex_);
    return std::exchange(errors_, {});
}

std::vector<std::string> EngineTest::LogLines() const {
    const std::scoped_lock lock(logMutex_);
    return lines_;
}

int EngineTest::CountLogged(std::string_view part) const {
    return static_cast<int>(
        std::ranges::count_if(LogLines(), [part](const std::string& line) { return line.find(part) != line.npos; }));
}

}  // namespace Testing
