/*
 * Parses the command line, then builds the game in a fixed order and steps it frame by frame until
 * something asks to quit. Play sets up the runtime, window, sound and links before App::Start, and
 * main turns a std::exception from it into a logged error and a failing exit code.
 */
#include <random>

#include "app/command_line.h"
#include "engine/audio/audio.h"
#include "engine/core/build_info.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/device/links.h"
#include "engine/input/window.h"

namespace {

using namespace Engine;

/// After a stall the game slows down rather than leaping ahead.
constexpr float longestFrame = 0.1f;

void Play(App::Options options, bool fullscreen) {
    Runtime runtime(options.runtime);
    // Before the window, which would otherwise flash open and shut.
    App::RefuseASecondCopy();
    Window& window = Runtime::Install<Window>(WindowOptions{Content::project().name, options.size, fullscreen});
    Audio::OpenDevice();
    Links::SetOpenForReal(true);
    // A touch screen can only switch touch on; --touch stays in force without one.
    options.touch |= window.HasTouchScreen();
    App::Start(options);
    while (!runtime.quitRequested()) runtime.Step(std::min(window.WaitForNextFrame(), longestFrame));
}

}  // namespace

int main(int argc, char** argv) {
    App::Options options;
    // Set before the parse, so a --seed on the command line replaces it.
    options.runtime.seed = std::random_device()();
    bool fullscreen = false;
    bool verbose = false;

    CLI::App command("Hollow Pine: get your dog back from the dog-catcher.", "hollowpine");
    App::DeclareOptions(command, options);
    command.add_flag("--fullscreen", fullscreen, "Fills the screen");
    command.add_flag("--verbose", verbose, "Prints the whole log, not only warnings and errors");
    command.set_version_flag("--version", std::string("Hollow Pine ") + BuildInfo::version);
    CLI11_PARSE(command, argc, argv);

    // Declared outside the try block, so it still listens when the handler below logs the error.
    const Log::Listener console([verbose](const Log::Entry& entry) {
        if (verbose || entry.level != Log::Level::Info) Log::Print(entry);
    });
    try {
        Play(options, fullscreen);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return EXIT_FAILURE;
    }
}
