/*
 * Tracks which items lie in each holder, and gathers a map's holders into one list.
 */
#include "game/items/item_holder_behaviour.h"

#include "game/items/puzle_item_behaviour.h"

namespace Game {

void ItemHolderBehaviour::OnSetItemLocation(PuzleItemBehaviour& item) {
    puzleItems.emplace_back(item);
}

void ItemHolderBehaviour::OnTakeItemFromLocation(PuzleItemBehaviour& item) {
    // Every entry of the item goes, even if it was added twice.
    if (std::erase(puzleItems, &item) == 0) {
        Log::Warning("El item se supone que estaba en este holder, pero no se ha encontrado...");
    }
}

void ItemHolderSceneController::Initialize() {
    itemHolders = Scenes::FindAll<ItemHolderBehaviour>(Search::All);
    // Items must be placed after this, or their holders forget them.
    for (const auto& holder : itemHolders) holder->puzleItems.clear();
}

}  // namespace Game
