#pragma once

#include "bake/sound/recipe.h"

namespace Bake::Sound {

/// The layer's raw source, through its body if it has one. `tuning` scales every pitch.
Signal RenderSource(const Layer& layer, std::size_t size, float tuning, RandomStream& random);

/// A note held that long, and its release.
Signal RenderNote(const Instrument& instrument, float hertz, float seconds, RandomStream& random);

bool CanSay(std::string_view letters);

}  // namespace Bake::Sound
