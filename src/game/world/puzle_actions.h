#pragma once

#include "game/world/interactable_item.h"

namespace Game {

/// Reports a puzzle action when it is used.
class UsePuzleAction : public CataloguedItem {
public:
    void Describe(Fields& fields) override;
    void Interact() override;

    PuzleName actionName = PuzleName::NONE;
    bool canInteractMultipleTimes = false;
};

/// Only has something to say.
class InteractableItemMessage : public CataloguedItem {
public:
    void Describe(Fields& fields) override;
    void Interact() override;

    TextKey messageKey;
};

/// A button that is pressed along its parent's -z, and works once another puzzle is completed.
class InteractableItemButton : public CataloguedItem {
public:
    InteractableItemButton() : CataloguedItem(InteractableItemName::BOTON) {}
    void Describe(Fields& fields) override;
    void Initialize() override;
    void Interact() override { StartRoutine(Press()); }

    /// The toast while it does not work.
    TextKey messageKey;
    float pressDistance = 0.1f;
    PuzleName neededPuzleCompleted = PuzleName::NONE;
    PuzleName completePuzleOnPress = PuzleName::NONE;
    float defaultZ = 0;

private:
    Routine Press();
};

/// Vesk's hat and lantern, hung up in the bedroom.
class BlenderBehaviour : public LabelledItem {
public:
    void Interact() override;

private:
    void OnStart() override;
};

/// The padlock of Tumbo's cage.
class CageBehaviour : public LabelledItem {
public:
    void Interact() override;

private:
    void OnStart() override;
};

/// A note that falls when it is touched.
class ExtractionRoomNote : public LabelledItem {
public:
    void Interact() override;
};

}  // namespace Game
