/*
 * Keeps the list of patrol zones, picks among them for Vesk, and switches him on and off around a
 * scene change. Zones add themselves through AddZone, and both random getters hand a copy of a
 * list to PickOpenZone. PrepareVeskForChangeScene empties the list, so the zones of the next scene
 * register into an empty one.
 */
#include "game/enemy/vesk_scene_controller.h"

#include "game/enemy/vesk_behaviour.h"

namespace Game {
namespace {

using Zone = Ref<WayPointsZoneBehaviour>;

Zone PickOpenZone(std::vector<Zone> candidates) {
    const Zone current = VeskBehaviour::instance ? VeskBehaviour::instance->currentZone : nullptr;
    // The null test comes first, since IsAccesible needs a zone to ask. With A current, B locked
    // and C open, only C is left.
    std::erase_if(candidates, [&](const Zone& zone) { return !zone || zone == current || !zone->IsAccesible(); });
    return candidates.empty() ? current : Random::Pick(candidates);
}

}  // namespace

void VeskSceneController::Describe(Fields& fields) {
    fields("startPositions", startPositions);
    fields("startZone", startZone);
}

void VeskSceneController::OnCreate() {
    instance = this;
}

void VeskSceneController::StartVeskInNewScene() {
    const Ref<VeskBehaviour> vesk = VeskBehaviour::instance;
    if (!vesk || startPositions.empty()) return;
    vesk->object().SetActive(true);
    vesk->ResetVesk();
    vesk->currentZone = startZone;
    const Transform& start = *Random::Pick(startPositions);
    // Only the yaw of the start position is used, so a tilted marker cannot tip him over.
    vesk->transform().SetPose(start.position(), FromEuler({0, start.euler().y, 0}));
}

void VeskSceneController::PrepareVeskForChangeScene() {
    // Done before the test for Vesk, so the list is emptied without him too.
    zones.clear();
    const Ref<VeskBehaviour> vesk = VeskBehaviour::instance;
    if (!vesk) return;
    vesk->canSearch = false;
    vesk->canMove = false;
    vesk->StopEverything();
    vesk->object().SetActive(false);
}

void VeskSceneController::AddZone(WayPointsZoneBehaviour& zone) {
    zones.emplace_back(zone);
}

Zone VeskSceneController::GetRandomZone() const {
    return PickOpenZone(zones);
}

Zone VeskSceneController::GetRandomZoneConnection(Zone zone) const {
    return PickOpenZone(zone ? zone->connectedZones : zones);
}

bool VeskSceneController::AreConnectedZones(Zone zone1, Zone zone2) {
    return zone1 && zone2 && std::ranges::count(zone1->connectedZones, zone2) > 0;
}

}  // namespace Game
