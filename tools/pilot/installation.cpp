/*
 * Owns one runtime of the game at a time, along with the data folder that it writes to. The folder
 * is settled once, at construction, so a game that is started again finds what the last one saved.
 * The log listener belongs to this object and not to the runtime, so the count of errors runs on
 * across restarts.
 */
#include "pilot/installation.h"

#include <cstdlib>
#include <fstream>

#include "app/types.h"
#include "engine/input/screen.h"
#include "engine/scene/type_registry.h"
#include "pilot/session.h"

namespace Pilot {

namespace fs = std::filesystem;

Installation::Installation(App::Options options, bool withWindow, bool verbose)
    : options_(std::move(options)), withWindow_(withWindow), listener_([this, verbose](const Log::Entry& entry) {
          const auto expected = [&](const std::string& text) { return entry.text.find(text) != std::string::npos; };
          errors_ += entry.level == Log::Level::Error && std::ranges::none_of(expectedErrors_, expected);
          if (verbose || entry.level != Log::Level::Info) Log::Print(entry);
      }) {
    if (!options_.runtime.dataDir.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "hollowpine-pilot-XXXXXX").string();
    // mkdtemp writes the name it has chosen over the X's in place, so pattern then holds the real
    // path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    options_.runtime.dataDir = scratchDir_ = pattern;
}

Installation::~Installation() {
    // The game ends before its folder is removed, and a failed removal is ignored, since a
    // destructor must not throw.
    Stop();
    std::error_code ignored;
    if (!scratchDir_.empty()) fs::remove_all(scratchDir_, ignored);
}

void Installation::NewRuntime() {
    // Assigning alone would build the new runtime while the old one still lives, so the old one
    // goes first.
    runtime_.reset();
    runtime_ = std::make_unique<Runtime>(options_.runtime);
    // From now on the calendar follows the stepped clock too.
    Time::SetCalendar(Time::UtcNow(), Time::UtcOffset());
    Screen::SetSize(options_.size);
    if (withWindow_) OpenOffscreenWindow(options_.size);
}

void Installation::Start() {
    NewRuntime();
    App::Start(options_);
}

void Installation::StartEmpty() {
    NewRuntime();
    App::RegisterAllTypes(Runtime::Get<TypeRegistry>());
}

void Installation::Stop() {
    runtime_.reset();
}

void Installation::Provide(std::string_view name, std::string_view text) const {
    fs::create_directories(options_.runtime.dataDir);
    std::ofstream(options_.runtime.dataDir / name) << text;
}

}  // namespace Pilot
