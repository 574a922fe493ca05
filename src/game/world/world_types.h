/*
 * Declares the single entry point that registers the world's component types.
 */
#pragma once

#include "game/game.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterWorldTypes(TypeRegistry& types);

}  // namespace Game
