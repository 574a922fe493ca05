#pragma once

#include "game/game.h"

namespace Game {

class CompuertaBehaviour;
class ContainerBehaviour;

/// A place that Vesk wanders to. It is a child of its zone.
class WaypointBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

    /// What he does on arriving.
    VeskState state = VeskState::IDLE;

private:
    void OnCreate() override;
};

/// A trigger volume that Vesk patrols. While it is not accessible he neither picks it nor sees a player who is in it.
class WayPointsZoneBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void OnPlayerEntered() {}
    virtual bool IsAccesible() const { return true; }

    void AddWaypoint(WaypointBehaviour& waypoint);
    /// Any but the one that Vesk used last; that one, which may be null, when there is no other.
    Ref<WaypointBehaviour> GetRandomWayPoint() const;

    std::vector<Ref<WaypointBehaviour>> wps;
    std::vector<Ref<WayPointsZoneBehaviour>> connectedZones;

private:
    void OnStart() override;
};

class WayPointsStartRoomZone : public WayPointsZoneBehaviour {
public:
    bool IsAccesible() const override { return false; }
};

/// Brings Vesk onto the map when the player first steps in, unless the tutorial sees to that.
class WayPointsZoneEnableVesk : public WayPointsZoneBehaviour {
public:
    void OnPlayerEntered() override;

    bool veskEnabled = false;
};

/// Behind a door with a lock.
class WayPointsZoneLocked : public WayPointsZoneBehaviour {
public:
    void Describe(Fields& fields) override;
    bool IsAccesible() const override;

    Ref<ContainerBehaviour> door;
};

class WayPointsZoneSecretary : public WayPointsZoneLocked {};

/// Behind three locked doors, of which any one will do.
class WayPointsZoneStore : public WayPointsZoneLocked {
public:
    void Describe(Fields& fields) override;
    bool IsAccesible() const override;

    Ref<ContainerBehaviour> door2;
    Ref<ContainerBehaviour> door3;
};

/// Behind the park's hatch.
class WayPointsZoneLockedByCompuerta : public WayPointsZoneBehaviour {
public:
    void Describe(Fields& fields) override;
    bool IsAccesible() const override;

    Ref<CompuertaBehaviour> door;
};

/// Beyond the park's trench, until the crane has bridged it.
class WayPointsZoneLockedByObras : public WayPointsZoneBehaviour {
public:
    bool IsAccesible() const override;
};

}  // namespace Game
