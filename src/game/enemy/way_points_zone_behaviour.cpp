/*
 * Ties waypoints to their zones and zones to the scene controller, and answers for each kind of
 * zone whether Vesk may use it. Waypoints report to their parent on creation. Zones wait for
 * OnStart, as the controller sets its instance in OnCreate. The answers are worked out from doors
 * and puzzles at the time of asking, so a zone opens without being told.
 */
#include "game/enemy/way_points_zone_behaviour.h"

#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/flow/game_manager.h"
#include "game/world/container_behaviour.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_puzle_item_action.h"

namespace Game {
namespace {

bool IsUnlocked(const Ref<ContainerBehaviour>& door) {
    // A door that is merely closed counts as unlocked; only the key state bars him.
    return door->state != ContainerState::CLOSED_WITH_KEY;
}

}  // namespace

void WaypointBehaviour::Describe(Fields& fields) {
    fields("state", state);
}

void WaypointBehaviour::OnCreate() {
    if (!object().parent()) return;
    if (auto* zone = object().parent()->Get<WayPointsZoneBehaviour>()) zone->AddWaypoint(*this);
}

void WayPointsZoneBehaviour::Describe(Fields& fields) {
    fields("connectedZones", connectedZones);
}

void WayPointsZoneBehaviour::OnStart() {
    if (VeskSceneController::instance) VeskSceneController::instance->AddZone(*this);
}

void WayPointsZoneBehaviour::AddWaypoint(WaypointBehaviour& waypoint) {
    wps.emplace_back(waypoint);
}

Ref<WaypointBehaviour> WayPointsZoneBehaviour::GetRandomWayPoint() const {
    const Ref<WaypointBehaviour> last = VeskBehaviour::instance ? VeskBehaviour::instance->lastWaypoint : nullptr;
    auto candidates = wps;
    // A last waypoint that belongs to another zone takes nothing out of this list.
    std::erase_if(candidates, [&](const auto& waypoint) { return !waypoint || waypoint == last; });
    return candidates.empty() ? last : Random::Pick(candidates);
}

void WayPointsZoneEnableVesk::OnPlayerEntered() {
    const auto& vesk = VeskBehaviour::instance;
    if (veskEnabled || !vesk || vesk->object().active() || GameManager::instance->tutorialEnabled) return;
    // Set only after the tests have passed, so stepping in during the tutorial does not use up
    // this zone's one start.
    veskEnabled = true;
    VeskSceneController::instance->StartVeskInNewScene();
}

void WayPointsZoneLocked::Describe(Fields& fields) {
    // The base call keeps connectedZones among the fields.
    WayPointsZoneBehaviour::Describe(fields);
    fields.Required("door", door);
}

bool WayPointsZoneLocked::IsAccesible() const {
    return IsUnlocked(door);
}

void WayPointsZoneStore::Describe(Fields& fields) {
    WayPointsZoneLocked::Describe(fields);
    fields.Required("door2", door2);
    fields.Required("door3", door3);
}

bool WayPointsZoneStore::IsAccesible() const {
    return IsUnlocked(door) || IsUnlocked(door2) || IsUnlocked(door3);
}

void WayPointsZoneLockedByCompuerta::Describe(Fields& fields) {
    WayPointsZoneBehaviour::Describe(fields);
    fields.Required("door", door);
}

bool WayPointsZoneLockedByCompuerta::IsAccesible() const {
    // Accessible as long as the hatch offers no interaction.
    return !door->interactionAvailable;
}

bool WayPointsZoneLockedByObras::IsAccesible() const {
    return PuzlesManager::instance->IsCompleted(PuzleName::ACTIVAR_GRUA);
}

}  // namespace Game
