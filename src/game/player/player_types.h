/*
 * Declares the call that adds the player's components to a registry.
 */
#pragma once

#include "game/game.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterPlayerTypes(TypeRegistry& types);

}  // namespace Game
