/*
 * Adds the enemy's types to the registry that the caller passes in: the behaviours and scene
 * controller first, then the parts of the figure, then the waypoints and their zones.
 */
#include "game/enemy/enemy_types.h"

#include "engine/scene/type_registry.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/vesk_figure.h"
#include "game/enemy/vesk_scene_controller.h"

namespace Game {

void RegisterEnemyTypes(TypeRegistry& types) {
    types.Add<VeskBehaviour, HeadBehaviour, VeskBoneBehaviour, VeskSceneController>();
    types.Add<VeskFigure, VeskLooks, Stride, Dangle>();
    types.Add<WaypointBehaviour, WayPointsZoneBehaviour, WayPointsStartRoomZone, WayPointsZoneEnableVesk,
              WayPointsZoneLocked, WayPointsZoneSecretary, WayPointsZoneStore, WayPointsZoneLockedByCompuerta,
              WayPointsZoneLockedByObras>();
}

}  // namespace Game
