#pragma once

#include "game/enemy/way_points_zone_behaviour.h"

namespace Game {

/// Knows a map's patrol zones, puts Vesk on the map and takes him off it.
class VeskSceneController : public Component {
public:
    static inline Ref<VeskSceneController> instance;

    void Describe(Fields& fields) override;

    void StartVeskInNewScene();
    void PrepareVeskForChangeScene();

    void AddZone(WayPointsZoneBehaviour& zone);
    /// An accessible zone other than the one Vesk is in; that one, which may be null, when there is no other.
    Ref<WayPointsZoneBehaviour> GetRandomZone() const;
    /// The same among the zones that this one leads to; among all of them for no zone.
    Ref<WayPointsZoneBehaviour> GetRandomZoneConnection(Ref<WayPointsZoneBehaviour> zone) const;
    static bool AreConnectedZones(Ref<WayPointsZoneBehaviour> zone1, Ref<WayPointsZoneBehaviour> zone2);

    std::vector<Ref<Transform>> startPositions;
    std::vector<Ref<WayPointsZoneBehaviour>> zones;
    Ref<WayPointsZoneBehaviour> startZone;

private:
    void OnCreate() override;
};

}  // namespace Game
