#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "game/game.h"

namespace Pilot {

using namespace Engine;
using namespace Game;

/// The pilot cannot get on.
class Stuck : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Turns the current runtime's clocks by hand, and takes pictures.
class Session {
public:
    struct Settings {
        float frameRate = 60;
        /// Where pictures go. Empty, or without a window, none are taken.
        std::filesystem::path shotsDir;
        /// Prints each stage of a route.
        bool talkative = false;
    };

    explicit Session(Settings settings) : settings_(std::move(settings)) {}

    float frameSeconds() const { return 1 / settings_.frameRate; }
    /// Stepped so far, over all starts of the game.
    double seconds() const { return static_cast<double>(frames_) / settings_.frameRate; }
    int pictures() const { return pictures_; }

    void Step();
    void Wait(float seconds);
    /// False when the condition has not come true within that much of the real-time clock.
    bool Passes(const std::function<bool()>& condition, float limitSeconds);
    /// The same, but the pilot is stuck if it does not: Until("the menu", ...).
    void Until(std::string_view what, const std::function<bool()>& condition, float limitSeconds = 30);

    /// Draws the next frame into "<number>-<name>.png".
    void Shot(std::string_view name);
    std::filesystem::path NextPicture(std::string_view name);
    void Say(std::string_view stage) const;

private:
    Settings settings_;
    std::int64_t frames_ = 0;
    int pictures_ = 0;
};

/// Gives the runtime a window in memory, which draws only the frames that are photographed.
void OpenOffscreenWindow(IVec2 size);

}  // namespace Pilot
