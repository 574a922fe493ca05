#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace App {

/// What the game and the pilot are both started with.
struct Options {
    Engine::RuntimeOptions runtime;
    bool touch = false;
    Engine::IVec2 size{1280, 720};
    std::string link;
};

/// Throws when another copy of the game runs on the same data folder: the two would write over each other's progress,
/// and a second window of the same game is more likely a slip than a wish.
void RefuseASecondCopy();

/// Has the current runtime start the game: its first frame then loads the logo.
void Start(const Options& options);

}  // namespace App
