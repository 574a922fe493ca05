#pragma once

#include "game/game.h"

namespace Engine {
class Collider;
}

namespace Game {

/// Whether a child could take this thing again: from the eyes of a body that stands or crouches somewhere it can walk,
/// crawl or climb to from where the player is, the interaction ray meets it within reach. With no map, player or
/// walkable area to judge by, it can.
bool CanBeTakenAgain(const Collider& thing);

}  // namespace Game
