#pragma once

#include "engine/physics/contacts.h"
#include "game/game.h"

namespace Game {

class DoubleDoor;
class PuzleItemBehaviour;

/// An item that rides in the van, and its pose there.
struct VanItem {
    void SaveTransformData(Vec3 position, Vec3 euler);
    void SaveTransformData(const Transform& transform);

    PuzleItemName itemName = PuzleItemName::NONE;
    Vec3 vanPosition{0};
    Vec3 vanRotation{0};
};

/// Takes the van's cargo from one map to the next.
class VanTravelController : public Component {
public:
    static inline Ref<VanTravelController> instance;

    void OnStartGameplay();
    void OnStartTravel();
    void OnLeaveLocation();
    void OnArriveToLocation();
    void OnAddItem(const PuzleItemBehaviour& item);
    void OnRemoveItem(const PuzleItemBehaviour& item);

    std::vector<VanItem> items;
    /// The cargo stays as it is meanwhile, whatever moving it about does to the trigger.
    bool leaving = false;

private:
    void OnCreate() override;
};

/// A map's van.
class VanSceneBehaviour : public Component {
public:
    static inline Ref<VanSceneBehaviour> instance;

    void Describe(Fields& fields) override;
    void CloseDoorsBeforeLeaving();

    Ref<Transform> playerStartPosition;
    Ref<DoubleDoor> door;

private:
    void OnCreate() override { instance = this; }
    void OnStart() override;
};

/// The inside of the van, where the route map hangs.
class VanBehaviour : public Component {
public:
    static inline Ref<VanBehaviour> instance;

    void Describe(Fields& fields) override;
    void EnableMap() { map->SetActive(true); }

    Ref<SceneObject> map;
    bool enableMapOnAwake = false;

private:
    void OnCreate() override;
};

/// The cargo space.
class VanTriggerBehaviour : public Component, public TriggerListener {
private:
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

class TumboAnimationInsideVan : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("animName", animName); }

    std::string animName;

private:
    void OnStart() override;
};

}  // namespace Game
