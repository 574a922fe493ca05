#pragma once

#include "engine/localization/localization.h"
#include "engine/ui/sprite.h"
#include "game/game.h"

namespace Game {

struct InteractableItemData;

/// Anything that the player can use. The interaction ray finds it on the object of the collider that it hits.
class InteractableItem : public Component {
public:
    void Describe(Fields& fields) override;

    virtual std::string localizedName() const { return {}; }
    virtual std::string localizedInteractionName() const { return {}; }
    virtual Sprite iconSprite() const;
    virtual std::string localizedTryInteractionName() const { return {}; }

    virtual void Interact() {}
    /// A rewarded video has been watched in place of the interaction.
    virtual void CompleteInteract();
    virtual void Initialize();
    /// Used up for good: the interaction ray passes its trigger boxes by, to whatever else is offered there, and the
    /// sparkles that marked it stop.
    void Finish();

    Ref<Transform> mTrans;
    bool interactionAvailable = true;
    bool canCompleteWithRV = false;
    /// Sent along with that video.
    std::string interactionName = "not_used";

protected:
    void OnCreate() override { Initialize(); }
};

/// An interactable whose labels are text keys.
class LabelledItem : public InteractableItem {
public:
    void Describe(Fields& fields) override;

    std::string localizedName() const override { return nameKey.Translated(); }
    std::string localizedInteractionName() const override { return interactionKey.Translated(); }
    std::string localizedTryInteractionName() const override { return tryInteractionKey.Translated(); }

    TextKey nameKey;
    TextKey interactionKey;
    TextKey tryInteractionKey;

protected:
    /// Takes from the catalogue the keys that the content has not given. Null when it has no such record.
    const InteractableItemData* CopyKeysOf(InteractableItemName name);
};

/// An interactable that takes its labels from the catalogue of fixed objects.
class CataloguedItem : public LabelledItem {
public:
    void Describe(Fields& fields) override;
    void Initialize() override;

    InteractableItemName interactableItemName;
    const InteractableItemData* data = nullptr;

protected:
    explicit CataloguedItem(InteractableItemName name = InteractableItemName::DOOR) : interactableItemName(name) {}
};

/// Shows a toast, unless the key is empty.
void ShowToast(const TextKey& key, float seconds = 10);

/// Each pair of interactables under these objects, active or not, that have one and the same trigger box. The ray would
/// offer either of the two by chance.
std::vector<std::string> InteractablesSharingABox(const std::vector<SceneObject*>& roots);

}  // namespace Game
