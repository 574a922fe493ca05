#include "game/world/interactable_item.h"

#include "game/items/interactable_items_manager.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"

namespace Game {

void InteractableItem::Describe(Fields& fields) {
    fields("interactionAvailable", interactionAvailable);
    fields("canCompleteWithRV", canCompleteWithRV);
    fields("interactionName", interactionName);
}

void InteractableItem::Initialize() {
    mTrans = transform();
}

Sprite InteractableItem::iconSprite() const {
    return InteractableItemsManager::instance->defaultInteractSprite;
}

void InteractableItem::CompleteInteract() {
    GameUIManager::instance->completeInteractButton->SetActive(false);
    canCompleteWithRV = false;
}

void LabelledItem::Describe(Fields& fields) {
    InteractableItem::Describe(fields);
    fields("nameKey", nameKey);
    fields("interactionKey", interactionKey);
}

const InteractableItemData* LabelledItem::CopyKeysOf(InteractableItemName name) {
    const InteractableItemData* record = InteractableItemsManager::instance->GetInteractableItemData(name);
    if (!record) return nullptr;
    if (nameKey.empty()) nameKey = record->nameKey;
    if (interactionKey.empty()) interactionKey = record->interactionKey;
    tryInteractionKey = record->tryInteractionKey;
    return record;
}

void CataloguedItem::Describe(Fields& fields) {
    LabelledItem::Describe(fields);
    fields("interactableItemName", interactableItemName);
}

void CataloguedItem::Initialize() {
    data = CopyKeysOf(interactableItemName);
    LabelledItem::Initialize();
}

void ShowToast(const TextKey& key, float seconds) {
    if (!key.empty()) MessagesManager::instance->ShowLocalizedMessage(key, seconds);
}

}  // namespace Game
