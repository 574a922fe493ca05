/*
 * Enters the item components in the type registry, first the manager, holders and volume, then the
 * carried items from the general class to the particular ones.
 */
#include "game/items/items_types.h"

#include "engine/scene/type_registry.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/item_holder_behaviour.h"
#include "game/items/weapons.h"

namespace Game {

void RegisterItemsTypes(TypeRegistry& types) {
    types.Add<InteractableItemsManager, ItemHolderBehaviour, ItemHolderSceneController, OutOfReachVolume>();
    types.Add<PuzleItemBehaviour, CombustibleBehaviour, TirachinasBehaviour, PistolaPinturaBehaviour, PiedraBehaviour,
              BolaPinturaBehaviour>();
}

}  // namespace Game
