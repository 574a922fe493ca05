/*
 * Fills the rows of the hint window's two lists and passes presses on to the window. OnInitialize
 * ties a row to its hint record and has to run before CheckCompleted, which reads the flags
 * through hintData. The trigger works apart from the rows and tells PuzlesManager when the player
 * enters or leaves a puzzle's volume.
 */
#include "game/hints/hint_entries.h"

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/item_catalogue.h"
#include "game/world/puzles_manager.h"

namespace Game {
namespace {

constexpr float smallestIcon = 50;
constexpr float largestIcon = 70;

}  // namespace

void HintListEntry::Describe(Fields& fields) {
    fields.Required("nameText", nameText);
    fields.Required("icon", icon);
    fields.Required("selection", selection);
    fields.Required("button", button);
    fields.Required("starCompleted", starCompleted);
}

void HintListEntry::OnCreate() {
    if (auto* btn = button->Get<Button>()) {
        // The method is virtual, so a press reaches the version of the derived row.
        btn->clicked.Subscribe(this, &HintListEntry::OnClickedItem);
    } else {
        Log::Warning("{}", missingButtonWarning_);
    }
}

void HintListEntry::OnSelect() {
    selection->SetActive(true);
    Audio::Play("click_switch");
}

void HintPuzleItemBehaviour::OnInitialize(HintPuzleItemData& entry) {
    // The row keeps a pointer, not a copy: the record must stay in place as long as the row, and
    // later unlocks show at the next CheckCompleted.
    hintData = &entry;
    object().name = "Item_" + NameOf(entry.puzleItemName);
    nameText->SetKey(HintNameKeyOf(entry.puzleItemName));
    icon->sprite = RecordOf(entry.puzleItemName).icon;
    // Width and height are clamped separately, so a 40 by 120 sprite is shown at 50 by 70.
    UiRect::Of(icon->object()).size = glm::clamp(icon->sprite.size(), smallestIcon, largestIcon);
    CheckCompleted();
}

void HintPuzleItemBehaviour::OnClickedItem() {
    HintsWindowController::instance->OnSelectedPuzleItem(*this);
}

void HintPuzleBehaviour::OnInitialize(HintPuzleData& entry) {
    hintData = &entry;
    object().name = "Puzle_" + NameOf(entry.puzleName);
    const GamePuzle& puzle = RecordOf(entry.puzleName);
    nameText->SetKey(puzle.nameKey);
    icon->sprite = puzle.icon;
    CheckCompleted();
}

void HintPuzleBehaviour::OnClickedItem() {
    HintsWindowController::instance->OnSelectedPuzle(*this);
}

void HintPuzleTrigger::OnTriggerEnter(Collider& other) {
    if (other.tag() == "Player") PuzlesManager::instance->OnEnterPuzleTrigger(puzleName);
}

void HintPuzleTrigger::OnTriggerExit(Collider& other) {
    if (other.tag() == "Player") PuzlesManager::instance->OnLeavePuzleTrigger(puzleName);
}

}  // namespace Game
