#pragma once

#include <filesystem>
#include <functional>

#include "engine/audio/wave.h"
#include "engine/render/image.h"

namespace Bake {

/// H.264 and AAC. `picture` is asked for each frame in turn; the sides have to be even.
void WriteMp4(const std::filesystem::path& path, Engine::IVec2 size, int framesPerSecond, int frames,
              const std::function<Engine::Image(int frame)>& picture, const Engine::Wave& sound);

}  // namespace Bake
