/*
 * Advances the game one fixed-length frame at a time: waiting, polling a condition and taking a
 * picture all come down to Step, whose count also gives the session's time.
 */
#include "pilot/session.h"

#include "engine/core/runtime.h"
#include "engine/input/window.h"
#include "engine/render/graphics.h"

namespace Pilot {

void Session::Step() {
    ++frames_;
    Runtime::Current().Step(frameSeconds());
}

void Session::Wait(float seconds) {
    // Rounds to whole frames: at 60 a second, 0.2 s is 12 steps and 0.004 s is none.
    for (long frames = std::lround(seconds * settings_.frameRate); frames > 0; --frames) Step();
}

bool Session::Passes(const std::function<bool()>& condition, float limitSeconds) {
    // The condition is checked before the clock, so one that already holds costs no frame, and one
    // that comes true on the last step still counts.
    for (const double end = Time::RealNow() + limitSeconds; !condition(); Step()) {
        if (Time::RealNow() >= end) return false;
    }
    return true;
}

void Session::Until(std::string_view what, const std::function<bool()>& condition, float limitSeconds) {
    if (!Passes(condition, limitSeconds)) throw Stuck(fmt::format("waited {} s for {}", limitSeconds, what));
}

std::filesystem::path Session::NextPicture(std::string_view name) {
    // Each call uses up a number, so the same name twice gives two files: "001-the-menu.png", then
    // "002-the-menu.png".
    std::string file = fmt::format("{:03}-{}.png", ++pictures_, name);
    std::ranges::replace_if(file, [](char letter) { return letter == ' ' || letter == '/' || letter == '\''; }, '-');
    return settings_.shotsDir / file;
}

void Session::Shot(std::string_view name) {
    if (!settings_.shotsDir.empty() && Runtime::TryGet<Window>()) Graphics::SaveScreenshot(NextPicture(name));
    // The frame passes either way, so that a seed gives the same run with and without pictures.
    Step();
}

void Session::Say(std::string_view stage) const {
    if (settings_.talkative) fmt::print("{:7.1f} s  {}\n", seconds(), stage);
}

void OpenOffscreenWindow(IVec2 size) {
    Runtime::Install<Window>(WindowOptions{.size = size, .offscreen = true}).SetDrawing(false);
}

}  // namespace Pilot
