/*
 * Declares the one call that registers the item components.
 */
#pragma once

#include "game/game.h"

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterItemsTypes(TypeRegistry& types);

}  // namespace Game
