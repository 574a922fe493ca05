/*
 * Handles the single item in the player's hand: taking, throwing, using up, packing for another
 * map and lending. The state is shared by carryingItem, currentItem and the glide routine, and
 * carryingItem is the one to test, since currentItem can outlast it after packing. Taking starts a
 * glide that ends in OnItemArriveToHand. Hold and Release are the two halves of the physics
 * change, and ItemLoan swaps the state alone for the length of a scope.
 */
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/weapons.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/ui/game_ui_manager.h"

namespace Game {
namespace {

constexpr float glideSeconds = 0.25f;
constexpr float blindThrowDistance = 10;
constexpr float blindThrowForce = 8;
constexpr float tumblePerForce = 35;  // Degrees a second.
constexpr float roomForAnItem = 0.3f;

}  // namespace

bool PlayerCarries(PuzleItemName name) {
    return PlayerController::instance && PlayerController::instance->IsCarrying(name);
}

bool PlayerController::IsCarrying(PuzleItemName name) const {
    return carryingItem && currentItem && currentItem->itemName == name;
}

void PlayerController::TakeItem(PuzleItemBehaviour& item) {
    // The old item has to go first, because Hold overwrites currentItem and DropItem would then
    // throw the new one.
    DropItem();
    Hold(item);
    glide_ = StartRoutine(ItemToHandRoutine());
    Audio::Play("grab_item");
    GamePlayController::instance->OnTakePuzleItem(item);
}

// Puts the item in the hand at once, with no glide, sound or report of it being taken. It does not
// drop what is held, so the hand should be empty.
void PlayerController::SetPuzleItemNameInHand(PuzleItemName name) {
    PuzleItemBehaviour& item = *InteractableItemsManager::instance->GetPuzleItem(name);
    Hold(item);
    item.object().SetActive(true);
    // Should it be thrown out of this map, it comes back to where the player arrived.
    item.transform().SetPosition(transform().position());
    item.data->travellingWithPlayer = false;
    item.data->tempLocation = {GameManager::CurrentScene(), item.transform()};
    OnItemArriveToHand();
}

void PlayerController::Hold(PuzleItemBehaviour& item) {
    carryingItem = true;
    currentItem = item;
    item.SetKinematic(true);
    item.object().SetLayerRecursively(Layer::Named("CarryingItem"));
    // Without this the held item would push against the player who carries it.
    Physics::IgnoreCollision(item.object().Require<Collider>(), *controller);
}

Routine PlayerController::ItemToHandRoutine() {
    const Ref<PuzleItemBehaviour> item = currentItem;
    const Vec3 startPosition = item->transform().position();
    const Quat startRotation = item->transform().rotation();

    for (float elapsed = 0; elapsed < glideSeconds; elapsed += Time::Delta()) {
        const float share = elapsed / glideSeconds;
        // Worked out anew in each frame, as the hand moves with the player. After 0.1 seconds the
        // share is 0.4, so the item is 40 percent of the way to where the hand is now. The loop
        // stops short of 1 and leaves the final placing to OnItemArriveToHand.
        const Vec3 position = carryingItemPosition->ToWorld(item->carryingPositionOffset);
        const Quat rotation = carryingItemPosition->rotation() * FromEuler(item->carryingRotationOffset);
        item->transform().SetPose(glm::mix(startPosition, position, share), Lerp(startRotation, rotation, share));
        co_await NextFrame();
    }
    OnItemArriveToHand();
}

void PlayerController::OnItemArriveToHand() {
    glide_.Stop();
    currentItem->object().SetParent(&carryingItemPosition->object());
    currentItem->SetOnPosition();
    GameUIManager::instance->OnTakeItem();
}

void PlayerController::DropItem() {
    if (!carryingItem) return;
    PuzleItemBehaviour& item = *currentItem;

    // The item is drawn over the world, and may really be in a wall or beyond it.
    const Vec3 reach = item.transform().position() - eyes->position();
    const Shape room{.kind = Shape::Kind::Sphere, .center = eyes->position(), .size = Vec3(roomForAnItem)};
    const LayerMask solid = LayerMask::Of({"Default", "Interactable", "Barrier"});
    // Sweeps a sphere from the eyes towards the item. If the item is 0.7 away and the sphere meets
    // something after 0.4, the item is moved back to 0.4, on the player's side of the wall.
    if (const auto wall = Physics::Sweep(room, reach, glm::length(reach), solid)) {
        item.transform().SetPosition(eyes->position() + Normalized(reach) * wall->distance);
    }
    // It may be hidden in the hand for a cut-scene or the kart, and must not be left hidden in the world.
    item.object().SetActive(true);
    // Has to come before the impulse, since a kinematic body does not respond to one.
    Release(item);

    const Vec3 aimedAt = PlayerInteraction::instance->lastHitPosition;
    // A zero position stands for nothing aimed at. The throw then goes towards a point 10 ahead of
    // the camera with a force of 8, otherwise the force comes from the curve by distance.
    const bool blind = aimedAt == Vec3(0);
    const Vec3 target = blind ? mainCam->position() + mainCam->forward() * blindThrowDistance : aimedAt;
    const Vec3 way = target - item.transform().position();
    const float force = blind ? blindThrowForce : forceByDistance.Evaluate(glm::length(way));

    RigidBody& body = item.object().Require<RigidBody>();
    body.AddImpulse(Normalized(way) * force * item.forceMultiplier);
    // The spin grows with the force but not with the item's multiplier: a blind throw turns at 8 *
    // 35 = 280 degrees a second.
    body.SetAngularVelocity(transform().right() * force * tumblePerForce);

    item.OnDropItem();
    GamePlayController::instance->OnDropPuzleItem(item);
    // Comes last, so that the two calls above still find the item in currentItem.
    EmptyHand();
}

void PlayerController::OnUseCurrentItem() {
    if (!carryingItem) return;
    PuzleItemBehaviour& item = *currentItem;
    item.OnUse();
    // An item that is not used up stays in the hand, ready to be used again.
    if (!item.data->disableOnUse) return;

    Release(item);
    // An item on loan is not the one that may be gliding to the hand.
    if (item.playerOwned) glide_.Stop();
    carryingItem = false;
    currentItem = nullptr;
    GameUIManager::instance->OnDisableItemAfterUse();
}

void PlayerController::Release(PuzleItemBehaviour& item) {
    item.object().SetLayerRecursively(Layer::Named("Interactable"));
    item.object().Persist();
    item.SetKinematic(false);
}

void PlayerController::EmptyHand() {
    glide_.Stop();
    carryingItem = false;
    currentItem = nullptr;
}

// Needs an item in currentItem, which is used here without a check.
void PlayerController::PackItemForTravel() {
    travellingWithItemName = currentItem->itemName;
    currentItem->data->travellingWithPlayer = true;
    currentItem->OnGamePlaySceneClosed();
    // currentItem stays, so that the item manager knows not to leave it in this map.
    carryingItem = false;
}

void PlayerController::Shoot() {
    if (!carryingItem) return;
    // The cast gives null for anything but a weapon, and then nothing happens.
    if (const auto weapon = currentItem.As<WeaponBehaviour>()) weapon->Shoot();
}

ItemLoan::ItemLoan(PuzleItemName name) : lent_(InteractableItemsManager::instance->GetPuzleItem(name)) {
    PlayerController& player = *PlayerController::instance;
    // Remembered only if really carried, so an item left in currentItem by packing does not come
    // back as held. The lent item is not moved, and its layer and physics stay as they are.
    if (player.carryingItem) previous_ = player.currentItem;
    player.currentItem = *lent_;
    player.carryingItem = true;
}

void ItemLoan::ReportTaken() const {
    GamePlayController::instance->OnTakePuzleItem(*lent_);
}

ItemLoan::~ItemLoan() {
    PlayerController* player = PlayerController::instance.get();
    // The player may be gone before the loan ends, and then there is nothing to give back.
    if (!player) return;
    player->currentItem = previous_;
    player->carryingItem = static_cast<bool>(previous_);
    // Using the lent item up has hidden the drop button.
    if (previous_ && GameUIManager::instance) GameUIManager::instance->OnTakeItem();
}

}  // namespace Game
