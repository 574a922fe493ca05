#pragma once

#include "engine/physics/contacts.h"
#include "game/world/interactable_item.h"

namespace Engine {
class NavMeshCut;
}

namespace Game {

/// Something on which a carried item is used.
class UsePuzleItemAction : public CataloguedItem {
public:
    void Describe(Fields& fields) override;
    void Interact() override { InteractAction(); }
    void CompleteInteract() override;
    virtual void InteractAction();

    std::string tryInteractionLocalizedMessage() const { return tryInteractionMessage.Translated(); }

    /// The toast for the wrong item, or none.
    TextKey tryInteractionMessage;
    PuzleItemName useItemName = PuzleItemName::NONE;
    PuzleName actionName = PuzleName::NONE;
    bool disableColliderOnUsed = false;
};

/// Sounds the alarm at another worker's card.
class CardReaderPuzleBehaviour : public UsePuzleItemAction {
public:
    void InteractAction() override;
};

/// One of the two planks over the shed's window. It falls with its last nail.
class WindowTableBehaviour : public InteractableItem, public CollisionListener {
public:
    void Describe(Fields& fields) override;
    void RemoveClavo(Transform& nail);

    PuzleName puzleName = PuzleName::NONE;
    Ref<WindowTableBehaviour> otherTable;
    std::vector<Ref<Transform>> clavos;
    bool removed = false;

private:
    void RemoveTable();
    void OnCollisionEnter(const Collision& collision) override;
};

/// A nail in such a plank.
class ClavoBehaviour : public UsePuzleItemAction {
public:
    void Describe(Fields& fields) override;
    void InteractAction() override;

    Ref<WindowTableBehaviour> table;
};

/// The park's hatch: oiled with one press, pushed over (towards world +x) with the next.
class CompuertaBehaviour : public UsePuzleItemAction {
public:
    void Describe(Fields& fields) override;
    void InteractAction() override;

    /// Pushes it over. The run keeps that, so that the park's script lays it down again, silently, on a later visit.
    void Open();

    bool canBeOpened = false;
    Ref<NavMeshCut> navmesh;

private:
    void OpenDelayed();
    void HitGround();
};

}  // namespace Game
