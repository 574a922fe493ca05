/*
 * Binds the members of the catalogue's records to field names, marking those that a record cannot
 * do without.
 */
#include "game/items/item_catalogue.h"

namespace Game {

void PuzleItemLocationByScene::Describe(Fields& fields) {
    fields.Required("scene", scene);
    // Left at noHolder, the position and rotation below are in world space, not a holder's.
    fields("holderID", holderID);
    fields("position", startLocation.position);
    fields("rotation", startLocation.rotation);
}

// What changes during a run, such as sceneLocation, tempLocation, isDirty and isUsed, is not
// listed here.
void PuzleItemData::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("puzleItemTemplate", puzleItemTemplate);
    fields("icon", icon);
    fields("locations", locations);
    fields("locationTipAvailableSinceStart", locationTipAvailableSinceStart);
    fields("disableOnUse", disableOnUse);
    fields.Required("nameKey", nameKey);
    fields("interactionKey", interactionKey);
    fields("interactSprite", interactSprite);
}

void InteractableItemData::Describe(Fields& fields) {
    fields.Required("name", name);
    fields.Required("nameKey", nameKey);
    fields.Required("interactionKey", interactionKey);
    fields("tryInteractionKey", tryInteractionKey);
    fields("interactSprite", interactSprite);
}

}  // namespace Game
