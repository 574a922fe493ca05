/*
 * Reads the hint records and finds what their names stand for. ItemOfEntry turns the cards' shared
 * entry into the card of this run, and RecordOf fetches the catalogue record or throws, so its
 * callers get a reference and need no null check.
 */
#include "game/hints/hint_data.h"

#include "game/flow/game_manager.h"
#include "game/items/interactable_items_manager.h"
#include "game/world/puzles_manager.h"

namespace Game {

void HintPuzleItemData::Describe(Fields& fields) {
    fields.Required("puzleItemName", puzleItemName);
    fields("linkedPuzle", linkedPuzle);
    fields("whereKey", whereKey);
    // There is nothing to unlock about a link that does not exist.
    linkedPuzleUnlocked = linkedPuzle == PuzleName::NONE;
}

void HintPuzleData::Describe(Fields& fields) {
    fields.Required("puzleName", puzleName);
    fields("linkedPuzleItem", linkedPuzleItem);
    fields("whereKey", whereKey);
    // Has to follow the read of linkedPuzleItem. With NONE it starts true, so a missing link does
    // not hold back the star in HintPuzleBehaviour.
    linkedItemUnlocked = linkedPuzleItem == PuzleItemName::NONE;
}

PuzleItemName ItemOfEntry(const HintPuzleItemData& entry) {
    // In the menu PuzlesManager is not asked, and the cards' entry keeps its own name.
    const bool inMap = GameManager::CurrentScene() != GameScene::MENU;
    return inMap && IsIdCard(entry.puzleItemName) ? PuzlesManager::instance->GetCardItemById() : entry.puzleItemName;
}

const PuzleItemData& RecordOf(PuzleItemName item) {
    const PuzleItemData* record = InteractableItemsManager::instance->GetPuzleItemData(item);
    if (!record) throw std::logic_error("a hint names " + NameOf(item) + ", which is not in the item catalogue");
    return *record;
}

const GamePuzle& RecordOf(PuzleName puzle) {
    const GamePuzle* record = PuzlesManager::instance->GetPuzleData(puzle);
    if (!record) throw std::logic_error("a hint names " + NameOf(puzle) + ", which is not in the puzzle list");
    return *record;
}

TextKey HintNameKeyOf(PuzleItemName item) {
    return IsIdCard(item) ? "item_card" : RecordOf(item).nameKey;
}

}  // namespace Game
