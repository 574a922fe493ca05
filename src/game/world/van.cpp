#include "game/world/van.h"

#include "engine/animation/animator.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/persistence.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/world/doors.h"

namespace Game {
namespace {

/// Fixes an item of the cargo to this map's van.
PuzleItemBehaviour& Stow(PuzleItemName name) {
    PuzleItemBehaviour& item = *InteractableItemsManager::instance->GetPuzleItem(name);
    item.SetKinematic(true);
    item.object().SetParent(GamePlayController::instance->van_gameplay.get());
    return item;
}

}  // namespace

void VanItem::SaveTransformData(Vec3 position, Vec3 euler) {
    vanPosition = position;
    vanRotation = euler;
    Log::Info("SaveTransformData pos = {0}, euler = {1}", position, euler);
}

void VanItem::SaveTransformData(const Transform& transform) {
    SaveTransformData(transform.localPosition(), transform.localEuler());
}

void VanTravelController::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

void VanTravelController::OnStartGameplay() {
    items.clear();
    // A run that ended in a map left it without ever arriving.
    leaving = false;
}

void VanTravelController::OnStartTravel() {
    GameManager::instance->travelling = true;
}

void VanTravelController::OnLeaveLocation() {
    // Left again before the cargo had arrived: the poses in hand are still the right ones.
    if (std::exchange(leaving, true)) return;
    for (VanItem& entry : items) entry.SaveTransformData(Stow(entry.itemName).transform());
}

void VanTravelController::OnArriveToLocation() {
    leaving = false;
    for (const VanItem& entry : items) {
        PuzleItemBehaviour& item = Stow(entry.itemName);
        item.transform().SetLocalPosition(entry.vanPosition);
        item.transform().SetLocalEuler(entry.vanRotation);
        item.object().SetActive(true);
        // Should it slide out of the van here, it stays in this map.
        item.data->tempLocation = {GameManager::CurrentScene(), item.transform()};
    }
    GameManager::instance->travelling = false;
}

void VanTravelController::OnAddItem(const PuzleItemBehaviour& item) {
    if (leaving || std::ranges::count(items, item.itemName, &VanItem::itemName) > 0) return;
    items.push_back({item.itemName});
}

void VanTravelController::OnRemoveItem(const PuzleItemBehaviour& item) {
    if (!leaving) std::erase_if(items, [&](const VanItem& entry) { return entry.itemName == item.itemName; });
}

void VanSceneBehaviour::Describe(Fields& fields) {
    fields.Required("playerStartPosition", playerStartPosition);
    fields.Required("door", door);
}

void VanSceneBehaviour::OnStart() {
    if (GameManager::CurrentScene() != GameScene::BARRIO) Audio::PlayAt("van_music", transform());
}

void VanSceneBehaviour::CloseDoorsBeforeLeaving() {
    if (door->state == ContainerState::OPENED) door->Close();
}

void VanBehaviour::Describe(Fields& fields) {
    fields.Required("map", map);
    fields("enableMapOnAwake", enableMapOnAwake);
}

void VanBehaviour::OnCreate() {
    instance = this;
    if (enableMapOnAwake) EnableMap();
}

// While the van leaves, the list is closed; a record that changed then would no longer agree with it.
void VanTriggerBehaviour::OnTriggerStay(Collider& other) {
    auto* item = other.object().Get<PuzleItemBehaviour>();
    if (item && !item->data->insideVan && !VanTravelController::instance->leaving) item->OnAddToVan();
}

void VanTriggerBehaviour::OnTriggerExit(Collider& other) {
    auto* item = other.object().Get<PuzleItemBehaviour>();
    if (item && item->data->insideVan && !VanTravelController::instance->leaving) item->OnRemoveFromVan();
}

void TumboAnimationInsideVan::OnStart() {
    object().Require<Animator>().Play(animName);
}

}  // namespace Game
