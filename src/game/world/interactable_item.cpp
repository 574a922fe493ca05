/*
 * Gives usable objects their shared state and labels, and checks object trees for interactables
 * whose trigger boxes coincide. Initialize, run when the component is created, fills a catalogued
 * item's empty text keys from the record of its name; Finish and CompleteInteract later withdraw
 * the interaction or the video offer. The check turns each interactable's trigger boxes into world
 * corners and compares them pair by pair.
 */
#include "game/world/interactable_item.h"

#include <array>

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/items/interactable_items_manager.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"

namespace Game {
namespace {

using Corners = std::array<Vec3, 8>;

void CollectTriggerBoxes(SceneObject& object, std::vector<std::pair<const SceneObject*, Corners>>& boxes) {
    // Only the object's own colliders count, since the ray looks for the interactable on the
    // object it hits; children are walked whether or not this object has one.
    if (object.Get<InteractableItem>()) {
        for (const Ref<Collider>& collider : object.GetAll<Collider>()) {
            if (!collider->isTrigger()) continue;
            for (const Shape& shape : collider->shapes()) {
                if (shape.kind != Shape::Kind::Box) continue;
                Corners corners;
                for (int i = 0; i < 8; ++i) {
                    // Bits 0, 1 and 2 of i choose the side in x, y and z: i = 5 gives (1, -1, 1).
                    const Vec3 sign(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
                    corners[i] = object.transform().ToWorld(shape.center + shape.rotation * (sign * shape.size / 2.0f));
                }
                boxes.emplace_back(&object, corners);
            }
        }
    }
    for (SceneObject* child : object.children()) CollectTriggerBoxes(*child, boxes);
}

bool SameBox(const Corners& a, const Corners& b) {
    constexpr float tolerance = 0.01f;
    // The same corners in any order: a box turned half round is still the same box.
    return std::ranges::all_of(a, [&](Vec3 corner) {
        return std::ranges::any_of(b, [&](Vec3 other) { return glm::distance(corner, other) < tolerance; });
    });
}

}  // namespace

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

void InteractableItem::Finish() {
    interactionAvailable = false;
    if (const auto glint = object().Get<ParticleSystem>()) glint->Stop();
}

void InteractableItem::CompleteInteract() {
    GameUIManager::instance->completeInteractButton->SetActive(false);
    // The offer ends with its first use; an override that returns before calling this leaves it
    // standing.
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
    // Keys set in the content win for these two, while tryInteractionKey is always the record's.
    // Without a record all three stay as they are.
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

std::vector<std::string> InteractablesSharingABox(const std::vector<SceneObject*>& roots) {
    std::vector<std::pair<const SceneObject*, Corners>> boxes;
    for (SceneObject* root : roots) CollectTriggerBoxes(*root, boxes);
    std::vector<std::string> problems;
    for (auto one = boxes.begin(); one != boxes.end(); ++one) {
        // Starting past one meets each pair once: three interactables with the same single box
        // give three lines, and no box is matched with itself.
        for (auto other = std::next(one); other != boxes.end(); ++other) {
            // Two boxes of one object are no conflict, as both lead to the same object.
            if (one->first == other->first || !SameBox(one->second, other->second)) continue;
            problems.push_back(fmt::format("{} and {} share a trigger box: the interaction ray would offer either",
                                           one->first->Path(), other->first->Path()));
        }
    }
    return problems;
}

}  // namespace Game
