#pragma once

#include "engine/navigation/nav_mesh.h"
#include "engine/physics/contacts.h"
#include "game/world/container_behaviour.h"

namespace Game {

/// Turns about its own origin.
class Door : public ContainerBehaviour {
public:
    void Describe(Fields& fields) override;
    /// Unlocks it as its key would.
    void CompleteInteract() override;

    Vec3 rotationOpened{0};
    Vec3 rotationClosed{0};

protected:
    void SetStartConfiguration() override;
    void OnAnimateOpen() override;
    void OnAnimateClose() override;
};

/// The player can open it from one side only, and it closes by itself.
class OneDirectionDoor : public Door, public TriggerListener {
public:
    void Describe(Fields& fields) override;
    void Interact() override;
    void Close() override;
    /// Whether a walk from one point to the other goes through the doorway from the side that it does not open from.
    bool BarsWay(Vec3 from, Vec3 to) const;

    /// Holds the door open while somebody is in it. It is on the door's object, or below it if that has a rigid body.
    Ref<Collider> automaticCloseTrigger;
    /// The world x of the normal of the face from which it opens.
    float openDirection = 1;
    bool bodyDetected = false;
    bool openedByPlayer = false;

private:
    void OnFinishAction() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void CheckAutomaticClose() { Close(); }
};

/// Whether some step of the way goes through one of these doors from the side that it does not open from.
bool GoesAgainstOneWayDoor(const NavPath& path, const std::vector<Ref<OneDirectionDoor>>& doors);

/// Each of the two leaves has one. That which is used moves both and keeps the other's state in step.
class DoubleDoor : public ContainerBehaviour {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;

    Ref<Transform> door1;
    Vec3 rotationOpenedDoor1{0};
    Vec3 rotationClosedDoor1{0};
    Ref<Transform> door2;
    Vec3 rotationOpenedDoor2{0};
    Vec3 rotationClosedDoor2{0};
    bool lastInteracted = false;

private:
    void SetStartConfiguration() override;
    void OnStartOpen() override;
    void OnAnimateOpen() override;
    void OnEndOpen() override;
    void OnStartClose() override;
    void OnAnimateClose() override;
    void OnEndClose() override;
    void OnFinishAction() override;

    DoubleDoor& Partner() const;
    void TakeLead();
};

NAMED_ENUM(AxisType, FORWARD, RIGHT);

/// Slides along its parent's z or x.
class Drawer : public ContainerBehaviour {
public:
    Drawer() : ContainerBehaviour(InteractableItemName::DRAWER) {}
    void Describe(Fields& fields) override;

    /// For authoring: takes where the drawer is now as that end of its travel.
    void GetOpenedPosition() { openedPosition = transform().localPosition()[AxisIndex()]; }
    void GetClosedPosition() { closedPosition = transform().localPosition()[AxisIndex()]; }

    float openedPosition = 0;
    float closedPosition = 0;
    AxisType axisType = AxisType::FORWARD;
    Vec3 closedPositionV3{0};
    Vec3 openedPositionV3{0};

private:
    void SetStartConfiguration() override;
    void OnAnimateOpen() override;
    void OnAnimateClose() override;
    int AxisIndex() const { return axisType == AxisType::FORWARD ? 2 : 0; }
};

/// A shutter. It rattles when it is tried while locked.
class VerticalDoor : public ContainerBehaviour {
public:
    void Describe(Fields& fields) override;
    void Interact() override;
    /// Unlocks and opens it.
    void CompleteInteract() override;

    Vec3 positionOpened{0};
    Vec3 positionClosed{0};
    /// What would stick out above the opening.
    Ref<SceneObject> objectToDisableDuringAnimation;
    bool needToDisableDuringAnimation = false;
    float timeToDisable = 0;
    float timeToEnable = 0;
    Vec3 shakeVector{0};

private:
    void SetStartConfiguration() override;
    void OnAnimateOpen() override;
    void OnAnimateClose() override;
    void ShowObjectLater(bool shown, float seconds);
};

}  // namespace Game
