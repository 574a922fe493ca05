#pragma once

#include "engine/localization/localization.h"
#include "engine/ui/sprite.h"
#include "game/game.h"

namespace Game {

struct PuzleItemLocationData {
    Vec3 position{0};
    Vec3 rotation{0};
};

/// Where the player left an item, in world space.
struct PuzleItemTempLocation : PuzleItemLocationData {
    PuzleItemTempLocation() = default;
    PuzleItemTempLocation(GameScene map, const Transform& pose)
        : PuzleItemLocationData{pose.position(), pose.euler()}, scene(map) {}

    GameScene scene = GameScene::MENU;
};

/// A place where an item can start: in the space of a holder, or else of the world.
struct PuzleItemLocationByScene {
    static constexpr int noHolder = -1;

    void Describe(Fields& fields);

    GameScene scene = GameScene::MENU;
    int holderID = noHolder;
    PuzleItemLocationData startLocation;
};

/// The record of an item that can be carried, with what has become of it in this run.
struct PuzleItemData {
    void Describe(Fields& fields);
    bool IsUsedUp() const { return isUsed && disableOnUse; }

    PuzleItemName name = PuzleItemName::NONE;
    ObjectTemplate puzleItemTemplate;
    Sprite icon;
    std::vector<PuzleItemLocationByScene> locations;
    /// The one drawn for this run.
    std::optional<PuzleItemLocationByScene> sceneLocation;
    PuzleItemTempLocation tempLocation;
    /// The player has moved it.
    bool isDirty = false;
    bool isUsed = false;
    bool insideVan = false;
    bool travellingWithPlayer = false;
    bool locationTipAvailableSinceStart = false;
    bool disableOnUse = false;
    TextKey nameKey;
    TextKey interactionKey;
    Sprite interactSprite;
    Ref<SceneObject> instance;
};

/// The record of a kind of fixed object.
struct InteractableItemData {
    void Describe(Fields& fields);

    InteractableItemName name = InteractableItemName::DOOR;
    TextKey nameKey;
    TextKey interactionKey;
    TextKey tryInteractionKey;
    Sprite interactSprite;
};

}  // namespace Game
