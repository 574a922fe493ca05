#pragma once

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "game/enumerations.h"

// What every header of the game starts from.
namespace Game {
using namespace Engine;
}
