#include "game/items/puzle_item_behaviour.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/item_holder_behaviour.h"
#include "game/items/item_reach.h"
#include "game/player/player_controller.h"
#include "game/world/puzles_manager.h"
#include "game/world/van.h"

namespace Game {
namespace {

/// Faster than this, it is on its way somewhere: pushed, knocked or falling.
constexpr float movingSpeed = 1;
/// It has landed once it has stayed within so many metres for so long.
constexpr float restingDrift = 0.03f;
constexpr float restSeconds = 0.4f;

float ImpactVolumeOn(std::string_view tag) {
    if (tag == "HardSurface" || tag == "StonesFloor") return 1;
    if (tag == "Grass" || tag == "Untagged") return 0.5f;
    return 0;
}

}  // namespace

void PuzleItemBehaviour::Describe(Fields& fields) {
    InteractableItem::Describe(fields);
    fields("carryingRotationOffset", carryingRotationOffset);
    fields("carryingPositionOffset", carryingPositionOffset);
    fields("noiseDistance", noiseDistance);
    fields("collisionSound", collisionSound);
    fields("minSpeedForPlayCollisionSound", minSpeedForPlayCollisionSound);
    fields("forceMultiplier", forceMultiplier);
    fields("hasBrilloEnabledByDefault", hasBrilloEnabledByDefault);
}

void PuzleItemBehaviour::OnCreate() {
    // The manager's own items are initialised long before they are first shown.
    if (!data) Initialize();
}

void PuzleItemBehaviour::Initialize() {
    data = InteractableItemsManager::instance->GetPuzleItemData(itemName);
    if (!data) throw std::logic_error(fmt::format("the catalogue has no item {}", NameOf(itemName)));
    nameKey = data->nameKey;
    interactionKey = data->interactionKey;
    icon = data->interactSprite;
    brillo = object().Find("EfectoBrillo");
    ShowShine(hasBrilloEnabledByDefault);
    LabelledItem::Initialize();
}

std::string PuzleItemBehaviour::localizedName() const {
    return InteractableItemsManager::instance->GetCustomNameByKey(itemName);
}

Sprite PuzleItemBehaviour::iconSprite() const {
    return icon ? icon : LabelledItem::iconSprite();
}

void PuzleItemBehaviour::Interact() {
    if (!playerOwned) OnTakeItem();
}

void PuzleItemBehaviour::OnTakeItem() {
    data->isDirty = true;
    data->tempLocation = {GameManager::CurrentScene(), transform()};
    if (data->insideVan) OnRemoveFromVan();
    settling_ = judgedHere_ = justSentBack_ = false;

    object().Require<Collider>().SetEnabled(false);
    playerOwned = true;
    PlayerController::instance->TakeItem(*this);
    ShowShine(false);

    HintsWindowController& hints = *HintsWindowController::instance;
    if (hints.IsRadarOn(itemName)) hints.OnDisableRadar();
}

void PuzleItemBehaviour::OnDropItem() {
    object().Require<Collider>().SetEnabled(true);
    playerOwned = false;
    ShowShine(true);
    // Even one put down too gently to count as moving.
    settling_ = true;
    judgedHere_ = false;
    stillSeconds_ = 0;
}

void PuzleItemBehaviour::OnAddToVan() {
    data->insideVan = true;
    VanTravelController::instance->OnAddItem(*this);
}

void PuzleItemBehaviour::OnRemoveFromVan() {
    data->insideVan = false;
    VanTravelController::instance->OnRemoveItem(*this);
}

void PuzleItemBehaviour::OnUse() {
    data->isUsed = true;
    if (!data->disableOnUse) return;
    // An item on loan may be lying in the van, which would bring it back.
    if (data->insideVan) OnRemoveFromVan();
    object().SetActive(false);
    interactionAvailable = false;
}

void PuzleItemBehaviour::SetLocation(const PuzleItemLocationData& pose, ItemHolderBehaviour* holder) {
    currentHolder = holder;
    if (holder) {
        transform().SetLocalPosition(pose.position);
        transform().SetLocalEuler(pose.rotation);
    } else {
        transform().SetPose(pose.position, FromEuler(pose.rotation));
    }
    if (!data || !data->isDirty) startPose_ = {transform().position(), transform().euler()};
    object().SetActive(true);
}

void PuzleItemBehaviour::OnGamePlaySceneClosed() {
    object().SetActive(false);
    object().SetParent(&InteractableItemsManager::instance->object());
}

void PuzleItemBehaviour::SetKinematic(bool kinematic) {
    if (auto* body = object().Get<RigidBody>()) body->SetKinematic(kinematic);
}

void PuzleItemBehaviour::SetOnPosition() {
    transform().SetLocalPosition(carryingPositionOffset);
    transform().SetLocalEuler(carryingRotationOffset);
}

void PuzleItemBehaviour::SavePosition() {
    carryingPositionOffset = transform().localPosition();
    carryingRotationOffset = transform().localEuler();
}

void PuzleItemBehaviour::OnUpdate() {
    if (playerOwned) return;
    if (transform().position().y < lowestHeight) {
        Recover();
    } else {
        WatchForRest();
    }
}

void PuzleItemBehaviour::WatchForRest() {
    const RigidBody* body = object().Get<RigidBody>();
    // What rides in the van goes where the van goes.
    if (!body || body->isKinematic() || !data->isDirty || data->insideVan) {
        settling_ = false;
        return;
    }
    // Its speed is a poor guide in a corner, where it may jitter for seconds while it stays where it is; and a slow
    // push may move it as far as a fast one.
    const Vec3 position = transform().position();
    const bool moved = glm::distance(position, restingAt_) > restingDrift;
    if (!body->IsAsleep() && (moved || glm::length(body->velocity()) > movingSpeed)) settling_ = true;
    if (!settling_) return;
    if (moved) {
        restingAt_ = position;
        stillSeconds_ = 0;
        judgedHere_ = false;
        return;
    }
    // Found in reach where it lies, it is watched on until it sleeps, since it may yet tip over or creep off a ledge.
    if (judgedHere_) {
        if (body->IsAsleep()) settling_ = false;
        return;
    }
    stillSeconds_ += Time::Delta();
    if (stillSeconds_ < restSeconds) return;

    const bool sentBackHere = std::exchange(justSentBack_, false);
    if (CanBeTakenAgain(object().Require<Collider>())) {
        judgedHere_ = true;
        return;
    }
    settling_ = false;
    // It was taken from a place that is out of reach by now: sending it back there would only begin this again. Only
    // the landing that follows a sending back is let be; a thing pushed in later from near there still comes back.
    if (sentBackHere && glm::distance(position, ReturnPlace()) < 1) return;
    Recover();
}

bool PuzleItemBehaviour::IsFallingAway() const {
    const Vec3 justAbove = transform().position() + Axis::up * 0.1f;
    return !Physics::Raycast(justAbove, -Axis::up, justAbove.y - lowestHeight, LayerMask::Of({"Default"}));
}

Vec3 PuzleItemBehaviour::ReturnPlace() const {
    return (data->isDirty ? data->tempLocation : startPose_).position;
}

void PuzleItemBehaviour::Recover() {
    const PuzleItemLocationData& pose = data->isDirty ? data->tempLocation : startPose_;
    transform().SetPose(pose.position, FromEuler(pose.rotation));
    // Loose, since the drawer that it lay in may be shut by now.
    SetKinematic(false);
    justSentBack_ = true;
    settling_ = judgedHere_ = false;
}

void PuzleItemBehaviour::OnCollisionEnter(const Collision& collision) {
    const float volume = ImpactVolumeOn(collision.other.tag());
    if (collision.speed <= minSpeedForPlayCollisionSound || volume == 0) return;
    Audio::PlayAt(collisionSound, transform(), volume);
    VeskBehaviour::ReportNoise(transform().position(), noiseDistance, collision.other.tag());
}

void PuzleItemBehaviour::ShowShine(bool shown) {
    if (brillo) brillo->SetActive(shown);
}

void CombustibleBehaviour::Initialize() {
    PuzleItemBehaviour::Initialize();
    lleno = false;
}

void OutOfReachVolume::OnTriggerStay(Collider& other) {
    constexpr float restingSpeed = 0.5f;

    auto* item = other.object().Get<PuzleItemBehaviour>();
    const RigidBody* body = other.body();
    if (!item || !body || body->isKinematic() || !item->data->isDirty) return;
    // One that was taken in here would only be dropped in here again, and clatter each time.
    if (Holds(item->ReturnPlace())) return;
    if (room && PlayerController::instance && Holds(PlayerController::instance->transform().position())) return;
    if (glm::length(body->velocity()) < restingSpeed && !PuzlesManager::instance->IsCompleted(until)) item->Recover();
}

bool OutOfReachVolume::Holds(Vec3 point) const {
    const Vec3 local = transform().ToLocal(point);
    return std::ranges::any_of(object().Require<Collider>().shapes(), [&](const Shape& shape) {
        const Vec3 inShape = glm::inverse(shape.rotation) * (local - shape.center);
        return glm::all(glm::lessThanEqual(glm::abs(inShape), shape.size / 2.0f));
    });
}

}  // namespace Game
