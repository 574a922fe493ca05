/*
 * Owns one object for each item record that has a template, keeps it across scenes and decides
 * where it lies in each map. Initialize draws start places on the first map of a run and puts out
 * the items that belong to the current map; FinishGameplayScene notes where moved items were left
 * and takes them back; ResetData returns the records to the start of a run. A clean record is
 * placed by its sceneLocation, a dirty one by its tempLocation unless it is in the van. The last
 * functions edit the location lists through separate editor objects.
 */
#include "game/items/interactable_items_manager.h"

#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/persistence.h"
#include "game/items/item_holder_behaviour.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/puzles_manager.h"

namespace Game {
namespace {

constexpr int jacketCount = 3;

// The object is switched off and given its record's name inside the callback, so game and editor
// items start the same way. The record must have a template.
SceneObject& MakeItemObject(const PuzleItemData& record, std::string_view prefix, SceneObject* parent) {
    return Instantiate(record.puzleItemTemplate, parent, [&](SceneObject& made) {
        made.name = fmt::format("{}{}", prefix, record.puzleItemTemplate.name());
        made.SetActive(false);
        made.Require<PuzleItemBehaviour>().itemName = record.name;
    });
}

ItemHolderBehaviour* FindHolder(const InteractableItemsManager::Holders& holders, int id) {
    // Tested before the search, so a holder that carries this value as its ID is not matched.
    if (id == PuzleItemLocationByScene::noHolder) return nullptr;
    const auto found = std::ranges::find_if(holders, [id](const auto& holder) { return holder->ID == id; });
    return found == holders.end() ? nullptr : found->get();
}

// Used up or travelling items belong to no map, and dirty ones in the van belong to every map. For
// example, an item drawn for BARRIO but left in another map is dirty, so its tempLocation decides
// and it no longer appears in BARRIO.
bool IsPlacedIn(const PuzleItemData& record, GameScene map) {
    if (record.IsUsedUp() || record.travellingWithPlayer) return false;
    if (record.isDirty) return record.insideVan || record.tempLocation.scene == map;
    return record.sceneLocation && record.sceneLocation->scene == map;
}

/// For a record that never has an object, so that the hints can tell where it is in every run.
void TakeFirstPlace(PuzleItemData& record) {
    if (!record.puzleItemTemplate && !record.locations.empty()) record.sceneLocation = record.locations.front();
}

}  // namespace

void InteractableItemsManager::Describe(Fields& fields) {
    fields.Required("puzleItems", puzleItems);
    fields.Required("interactableItems", interactableItems);
    fields("defaultInteractSprite", defaultInteractSprite);
    fields("currentEditorScene", currentEditorScene);
}

void InteractableItemsManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

void InteractableItemsManager::OnStart() {
    for (PuzleItemData& record : puzleItems) {
        TakeFirstPlace(record);
        // Such a record gets no object, so GetPuzleItem returns null for it while GetPuzleItemData
        // still finds it.
        if (!record.puzleItemTemplate) continue;
        record.instance = MakeItemObject(record, "PuzleItem_", &object());
        // MakeItemObject has already set itemName when Initialize runs.
        puzleItemInstances.emplace_back(record.instance->Require<PuzleItemBehaviour>())->Initialize();
    }
}

Ref<PuzleItemBehaviour> InteractableItemsManager::GetPuzleItem(PuzleItemName name) const {
    const auto found =
        std::ranges::find_if(puzleItemInstances, [name](const auto& item) { return item->itemName == name; });
    return found == puzleItemInstances.end() ? nullptr : *found;
}

PuzleItemData* InteractableItemsManager::GetPuzleItemData(PuzleItemName name) {
    const auto found = std::ranges::find(puzleItems, name, &PuzleItemData::name);
    return found == puzleItems.end() ? nullptr : &*found;
}

const InteractableItemData* InteractableItemsManager::GetInteractableItemData(InteractableItemName name) const {
    const auto found = std::ranges::find(interactableItems, name, &InteractableItemData::name);
    return found == interactableItems.end() ? nullptr : &*found;
}

std::string InteractableItemsManager::GetCustomNameByKey(PuzleItemName name) {
    const PuzleItemData* record = GetPuzleItemData(name);
    if (!record) return {};
    if (!IsIdCard(name)) return record->nameKey.Translated();
    // The ID cards share a text that is filled in with the worker at the card's index.
    return Localization::Translate(record->nameKey, PuzlesManager::instance->trabajadores[IdCardIndex(name)]);
}

void InteractableItemsManager::Initialize(GameScene /*gameScene*/, const Holders& holders, bool firstTime) {
    const GameScene map = GameManager::CurrentScene();
    for (const auto& item : puzleItemInstances) {
        // Drawn before placing, because Place reads the result. Items of other maps get their
        // place now too, and later maps keep it as long as firstTime is false.
        if (firstTime) DrawStartPlace(*item->data);
        Place(*item, map, holders);
    }
}

void InteractableItemsManager::DrawStartPlace(PuzleItemData& record) {
    if (record.locations.empty()) return;

    // A copy, so that narrowing the choice does not remove places from the record itself.
    std::vector<PuzleItemLocationByScene> candidates = record.locations;
    if (record.name == PuzleItemName::LLAVE_GUARDA) {
        // The jacket is drawn first and shared through PuzlesManager, then the key is limited to
        // it: with jacket 1, only places whose holderID is 1 remain. Each jacket number therefore
        // needs at least one place, or there would be nothing to pick from.
        const int jacket = PuzlesManager::instance->idChaqueta = Random::Range(0, jacketCount);
        std::erase_if(candidates, [jacket](const auto& place) { return place.holderID != jacket; });
    } else if (record.name == PuzleItemName::TIRACHINAS) {
        // The first place is the fixed start; SendSlingshotToWarehouse uses the second. The list
        // is not empty here, so this can only shorten it.
        candidates.resize(1);
        Log::Info("cambiar location tirachinas a 0");
    }
    record.sceneLocation = Random::Pick(candidates);
}

void InteractableItemsManager::Place(PuzleItemBehaviour& item, GameScene map, const Holders& holders) {
    const PuzleItemData& record = *item.data;
    if (!IsPlacedIn(record, map)) {
        Log::Info("El item {} no corresponde a este escena", item.object().name);
        return;
    }

    // Kinematic before it is moved, so that physics does not push it off its place.
    item.SetKinematic(true);
    if (record.isDirty) {
        Log::Info("2 - Colocar item {}", item.object().name);
        // IsPlacedIn accepts a van item in any map, but its pose is not set here.
        if (record.insideVan) return;
        item.object().Persist();
        item.SetLocation(record.tempLocation, nullptr);
        return;
    }

    Log::Info("1 - Colocar item {}", item.object().name);
    Log::Info("Update item position for {}", NameOf(item.itemName));
    ItemHolderBehaviour* holder = FindHolder(holders, record.sceneLocation->holderID);
    if (holder) {
        Log::Info("On holder ID = {}", holder->ID);
        // The parent is set before the location because a held item's start pose is relative to
        // its holder. If the holder is not found, the item is placed without one.
        item.object().SetParent(&holder->object());
        holder->OnSetItemLocation(item);
    }
    item.SetLocation(record.sceneLocation->startLocation, holder);
}

void InteractableItemsManager::FinishGameplayScene() {
    const GameScene map = GameManager::CurrentScene();
    for (const auto& item : puzleItemInstances) {
        PuzleItemData& record = *item->data;
        const bool elsewhere = record.isDirty && record.tempLocation.scene != map;
        // Left alone: used up items, those lying in another map, whose stored place would be
        // overwritten with this one, and the item in the player's hands.
        if (record.IsUsedUp() || elsewhere || item == PlayerController::instance->currentItem) continue;

        // A clean item needs no record of where it lies, since its sceneLocation still holds.
        if (record.isDirty && !record.insideVan) {
            item->SetKinematic(true);
            // One that is still falling would hang below the map for good, and one still on its way may be on a roof:
            // either is found where it was last taken.
            if (!item->IsFallingAway() && !item->IsSettling()) record.tempLocation = {map, item->transform()};
            // This object is kept across scenes, so its children do not go away with the map.
            item->object().SetParent(&object());
        }

        // Without a Vesk in the scene this counts as not caught. When the player was caught, the
        // slingshot keeps its place in BARRIO.
        const bool caughtAtHome = VeskBehaviour::instance && VeskBehaviour::instance->trappedPlayerOnBarrio;
        if (record.name == PuzleItemName::TIRACHINAS && map == GameScene::BARRIO && !caughtAtHome) {
            SendSlingshotToWarehouse(record);
        }
    }
}

// There is no way back to the first map, and the warehouse cannot be solved without something to shoot with.
void InteractableItemsManager::SendSlingshotToWarehouse(PuzleItemData& record) {
    if (record.locations.size() < 2) return;
    record.sceneLocation = record.locations[1];
    // Left lying at home, it would go back to the tempLocation just stored; made clean, it follows
    // the new sceneLocation. In the van it stays dirty and keeps travelling, and a clean one needs
    // only the new place.
    if (record.isDirty && !record.insideVan) {
        record.isDirty = false;
        Log::Info("El tirachinas saldrá en el almacén - 1");
    } else {
        Log::Info("El tirachinas saldrá en el almacén - 2");
    }
}

void InteractableItemsManager::OnGameplaySceneClosed() {
    for (const auto& item : puzleItemInstances) item->OnGamePlaySceneClosed();
}

void InteractableItemsManager::ResetData() {
    for (PuzleItemData& record : puzleItems) {
        record.isDirty = record.isUsed = record.insideVan = record.travellingWithPlayer = false;
        // No item is placed in the menu, so this stands for not left anywhere.
        record.tempLocation.scene = GameScene::MENU;
        // Until DrawStartPlace runs again, IsPlacedIn refuses these records. Those without an
        // object are not drawn, so they take their first place back at once.
        record.sceneLocation.reset();
        TakeFirstPlace(record);
    }
    // The objects are reused from run to run, so what play changed on them has to be undone here.
    for (const auto& item : puzleItemInstances) {
        item->OnGamePlaySceneClosed();
        item->interactionAvailable = true;
        item->playerOwned = false;
        item->object().Require<Collider>().SetEnabled(true);
        item->object().SetLayerRecursively(Layer::Named("Interactable"));
        item->SetKinematic(true);
        item->Initialize();
    }
}

void InteractableItemsManager::RefreshEditorItems() {
    editorItems = Scenes::FindAll<PuzleItemBehaviour>();
    // The search also finds the game's own items. They are dropped so that saving does not record
    // them and clearing does not destroy them.
    std::erase_if(editorItems, [this](const auto& item) { return std::ranges::count(puzleItemInstances, item) > 0; });
}

void InteractableItemsManager::RefreshItemHolders() {
    itemHolders = Scenes::FindAll<ItemHolderBehaviour>(Search::All);
}

void InteractableItemsManager::Restore() {
    editorItems.clear();
    itemHolders.clear();
}

void InteractableItemsManager::ClearItemLocations() {
    for (const auto& item : editorItems) {
        if (!item) {
            Log::Error("No se ha podido eliminar el item de editor, ya que no se ha encontrado!");
            continue;
        }
        // Out of every search at once, although it exists until the frame ends.
        item->object().SetActive(false);
        item->object().Destroy();
    }
    Restore();
}

void InteractableItemsManager::LoadItemLocationsInEditor() {
    // Must come before RefreshItemHolders, because it ends in Restore, which empties the holder
    // list too.
    ClearItemLocations();
    RefreshItemHolders();
    for (const PuzleItemData& record : puzleItems) {
        // A record can have several places in one scene and gets an object for each: three places
        // make three objects, and saving writes three places back.
        for (const PuzleItemLocationByScene& place : record.locations) {
            if (!record.puzleItemTemplate || place.scene != currentEditorScene) continue;
            ItemHolderBehaviour* holder = FindHolder(itemHolders, place.holderID);
            SceneObject& made = MakeItemObject(record, "Editor-PuzleItem_", holder ? &holder->object() : nullptr);
            editorItems.emplace_back(made.Require<PuzleItemBehaviour>())->SetLocation(place.startLocation, holder);
        }
    }
}

void InteractableItemsManager::SaveItemLocationsInEditor() {
    RefreshEditorItems();
    // Leaving here, before anything is erased, keeps the stored places when the scene has no
    // editor items.
    if (editorItems.empty()) {
        Log::Error("La lista de items está vacía!");
        return;
    }

    for (PuzleItemData& record : puzleItems) {
        // Only this scene's places are replaced; those of other scenes stay.
        std::erase_if(record.locations, [this](const auto& place) { return place.scene == currentEditorScene; });
    }
    for (const auto& item : editorItems) {
        PuzleItemData* record = GetPuzleItemData(item->itemName);
        if (!record) continue;
        const Transform& pose = item->transform();
        const SceneObject* parent = item->object().parent();
        // A held item is stored relative to its holder, a loose one in world coordinates. Place
        // and LoadItemLocationsInEditor count on this when they pass the holder, or null, along
        // with the pose.
        if (const auto* holder = parent ? parent->Get<ItemHolderBehaviour>() : nullptr) {
            record->locations.push_back({currentEditorScene, holder->ID, {pose.localPosition(), pose.localEuler()}});
        } else {
            record->locations.push_back(
                {currentEditorScene, PuzleItemLocationByScene::noHolder, {pose.position(), pose.euler()}});
        }
    }
}

}  // namespace Game
