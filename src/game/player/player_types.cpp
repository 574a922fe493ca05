/*
 * Adds the player's component classes to the registry it is given, in two calls. A component of
 * the player that is missing from both lists is not registered by this function.
 */
#include "game/player/player_types.h"

#include "engine/scene/type_registry.h"
#include "game/player/camera_move_animation.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/ladder_trigger_behaviour.h"
#include "game/player/markers.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/player_scene_controller.h"
#include "game/player/simple_smooth_mouse_look.h"

namespace Game {

void RegisterPlayerTypes(TypeRegistry& types) {
    types.Add<PlayerCollider, PlayerController, PlayerInteraction, SimpleSmoothMouseLook, CameraMoveAnimation>();
    types.Add<PlayerSceneController, HiddingPlaceBehaviour, LadderTriggerBehaviour, ReachFloorTrigger,
              PushableBehaviour>();
}

}  // namespace Game
