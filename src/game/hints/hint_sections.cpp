/*
 * Fills the hint window's sections for the selected entry and turns a watched video into an
 * unlock. OnRefreshData stores the entry in data and calls Refresh, which lets ShowEntry set text
 * and icon or hide the section. A press on the video button goes to the window; OnVideoWatched
 * then unlocks through OnUnlockContent and refreshes the same section. The flags live in the
 * entry, and most are set through the window, so data must be set before a button is pressed.
 */
#include "game/hints/hint_sections.h"

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/item_catalogue.h"
#include "game/player/player_controller.h"
#include "game/ui/select_map_window_controller.h"
#include "game/world/puzles_manager.h"

namespace Game {
namespace {

HintsWindowController& Window() {
    return *HintsWindowController::instance;
}

/// A section has only the parts that it needs.
void Show(const Ref<SceneObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

void Show(const Ref<Graphic>& part, bool shown) {
    if (part) part->object().SetActive(shown);
}

/// Before a run has drawn its places, the first that was authored.
std::optional<GameScene> StartMapOf(const PuzleItemData& item) {
    if (item.sceneLocation && GameManager::CurrentScene() != GameScene::MENU) return item.sceneLocation->scene;
    if (!item.locations.empty()) return item.locations.front().scene;
    // ShowEntry then falls back on the map of the linked puzzle.
    return std::nullopt;
}

}  // namespace

void HintSection::Describe(Fields& fields) {
    fields("warningText", warningText);
    fields.Required("informationText", informationText);
    fields.Required("videoButton", videoButton);
    fields("linkedIcon", linkedIcon);
    fields("unlockedContentBackground", unlockedContentBackground);
    fields("linkedButton", linkedButton);
    fields.Required("placementName", placementName);
}

void HintSection::OnCreate() {
    if (auto* btn = videoButton->Get<Button>()) {
        btn->clicked.Subscribe(this, &HintSection::OnClickVideoButton);
    } else {
        Log::Warning("El botón de video no tiene Button");
    }
    ClickIconEventRegister();
}

void HintSection::ClickIconEventRegister() {
    if (!linkedButton) return;
    if (auto* btn = linkedButton->Get<Button>()) {
        btn->clicked.Subscribe(this, &HintSection::OnClickLinkedIcon);
    } else {
        Log::Warning("El botón de linked icon no tiene Button");
    }
}

void HintSection::Refresh() {
    // Comes first because ShowEntry may switch the section off for an entry that has no use for
    // it; without this it would stay hidden for the next entry too.
    object().SetActive(true);
    ShowEntry();
}

// Passes a Ref of its own type, so the puzzle base repeats this body instead of sharing it through
// HintSection.
void Hint_PuzleItem_InfoBase::OnClickVideoButton() {
    Window().OnWatchVideoForHint(Ref<Hint_PuzleItem_InfoBase>(this), NameOf(placementName));
}

void Hint_Puzle_InfoBase::OnClickVideoButton() {
    Window().OnWatchVideoForHint(Ref<Hint_Puzle_InfoBase>(this), NameOf(placementName));
}

void HintSection::OnVideoWatched() {
    Audio::Play("hints_notification");
    // Before the refresh, since ShowEntry reads the flag that this sets.
    OnUnlockContent();
    Refresh();
}

void HintSection::OnVideoAvailable() {
    videoButton->Require<Button>().interactable = true;
}

void HintSection::OnVideoNotAvailable() {
    videoButton->Require<Button>().interactable = false;
}

// Changes what is visible and leaves the entry's flags alone. The warning is hidden in both cases,
// so a section that wants it must show it after this call, as the radar does.
void HintSection::SetUnlocked(bool unlocked) {
    Show(videoButton, !unlocked);
    Show(warningText, false);
    Show(informationText, unlocked);
    Show(linkedIcon, unlocked);
    Show(unlockedContentBackground, unlocked);
    Show(linkedButton, unlocked);
}

void HintSection::ShowMap(GameScene scene, const TextKey& where) {
    const MapData* map = SelectMapWindowController::instance->GetMapData(GameManager::GetSceneID(scene));
    // For a scene without map data, icon and text stay as they were.
    if (!map) return;
    // linkedIcon is optional in Describe, but a section that calls ShowMap must have it.
    linkedIcon->sprite = map->notSelectedIcon;
    const TextKey& detail = where.empty() ? map->descriptionKey : where;
    informationText->SetText(fmt::format("<b>{}</b>\n{}", map->nameKey.Translated(), detail.Translated()));
}

void Hint_PuzleItem_MapLocation::ShowEntry() {
    const PuzleItemData& item = RecordOf(ItemOfEntry(*data));
    // The order of the cases matters. A moved item is shown where it lies now, unless it is in the
    // van; one in the van is shown with its start map but the van's wording, even if it has been
    // moved.
    if (item.isDirty && !item.insideVan) {
        ShowMap(item.tempLocation.scene, "hints_item_moved");
    } else if (const auto start = StartMapOf(item)) {
        ShowMap(*start, item.insideVan ? "hints_item_in_van" : data->whereKey);
    } else if (data->linkedPuzle != PuzleName::NONE) {
        // An item that a puzzle hands out has no start place, and turns up near where it is needed.
        ShowMap(RecordOf(data->linkedPuzle).scene, data->whereKey);
    }
    // The text is filled in even while locked; this decides whether it or the video button shows.
    SetUnlocked(data->locationUnlocked);
}

void Hint_PuzleItem_MapLocation::OnUnlockContent() {
    // Uses the entry's name, not ItemOfEntry, so the unlock belongs to the entry whichever card
    // opens the doors.
    Window().OnUnlockLocationOfItem(data->puzleItemName);
}

void Hint_PuzleItem_LinkedPuzle::ShowEntry() {
    if (data->linkedPuzle == PuzleName::NONE) return object().SetActive(false);
    const GamePuzle& puzle = RecordOf(data->linkedPuzle);
    linkedIcon->sprite = puzle.icon;
    informationText->SetKey(puzle.nameKey);
    SetUnlocked(data->linkedPuzleUnlocked);
}

void Hint_PuzleItem_LinkedPuzle::OnUnlockContent() {
    // One video tells both ends of the link.
    Window().OnUnlockPuzleItemLinkedPuzle(data->puzleItemName);
    Window().OnUnlockPuzleLinkedPuzleItem(data->linkedPuzle);
}

void Hint_PuzleItem_LinkedPuzle::OnClickLinkedIcon() {
    Window().OnSelecthintType(HintType::PUZLE, false);
    Window().OnSelectedPuzle(data->linkedPuzle);
}

void Hint_PuzleItem_Radar::Describe(Fields& fields) {
    HintSection::Describe(fields);
    fields.Required("radarEnabledText", radarEnabledText);
}

bool Hint_PuzleItem_Radar::CanReachTarget() const {
    const GameScene here = GameManager::CurrentScene();
    const PuzleItemData& item = GetFixedItemData();
    // The instance has to exist because UpdateRadarState reads its position once this method has
    // returned true.
    if (here == GameScene::MENU || !item.instance || item.IsUsedUp() || PlayerCarries(item.name)) return false;
    // In the van an item counts as reachable from whichever map is being played.
    if (item.insideVan) return true;
    // A moved item is judged by where it lies now, another by its drawn place; without a drawn
    // place the answer is false.
    return item.isDirty ? item.tempLocation.scene == here : item.sceneLocation && item.sceneLocation->scene == here;
}

void Hint_PuzleItem_Radar::ShowEntry() {
    const PuzleItemData& item = GetFixedItemData();
    // An item without a tip from the start gets its radar section once it has been moved.
    if (item.name == PuzleItemName::KART || (!item.isDirty && !item.locationTipAvailableSinceStart)) {
        return object().SetActive(false);
    }
    linkedIcon->sprite = item.icon;
    SetUnlocked(data->locationBoosterUnlocked);
    if (data->locationBoosterUnlocked) return UpdateRadarState(true);
    // Overrides what SetUnlocked has just shown: the video is offered only while the radar could
    // work, and otherwise the warning takes its place.
    Show(videoButton, CanReachTarget());
    Show(warningText, !CanReachTarget());
    Show(radarEnabledText, false);
}

// A refresh passes true and keeps the switch as it was; a press passes false and flips it. An item
// out of reach forces it off either way. With the radar on and the item in reach, a press gives
// true && !true, so it goes off.
void Hint_PuzleItem_Radar::UpdateRadarState(bool onlyUpdate) {
    const bool before = data->locationBoosterEnabled;
    const bool reachable = CanReachTarget();
    const bool on = data->locationBoosterEnabled = reachable && (onlyUpdate ? before : !before);
    // Reported just on the change from on to off, while OnEnableRadarOnItem is called on each pass
    // that leaves the radar on.
    if (before && !on) Window().OnDisableRadarOnItem(*data);

    Show(linkedButton, reachable);
    // The radar cannot do without linkedButton, although Describe lets a section lack it.
    linkedButton->Require<UiImage>().color =
        on ? PlayWindowController::selectedGameModeColor : PlayWindowController::notSelectedGameModeColor;
    Show(warningText, !reachable);
    Show(linkedIcon, reachable);
    Show(informationText, reachable && !on);
    Show(radarEnabledText, on);
    if (!on) return;

    const Vec3 item = GetFixedItemData().instance->transform().position();
    const float distance = glm::distance(PlayerController::instance->transform().position(), item);
    // One decimal is kept: a distance of 12.34 reads 12.3.
    radarEnabledText->SetText(Localization::Translate("hints_radar_inuse", fmt::format("{:.1f}", distance)));
    Window().OnEnableRadarOnItem(*data);
}

void Hint_Puzle_Description::ShowEntry() {
    informationText->SetKey(RecordOf(data->puzleName).descriptionKey);
    SetUnlocked(data->infoUnlocked);
}

void Hint_Puzle_Description::OnUnlockContent() {
    Window().OnUnlockPuzleDescription(data->puzleName);
}

void Hint_Puzle_MapLocation::ShowEntry() {
    // Unlike an item, a puzzle has one scene in its record, so there are no cases to tell apart.
    ShowMap(RecordOf(data->puzleName).scene, data->whereKey);
    SetUnlocked(data->locationUnlocked);
}

void Hint_Puzle_MapLocation::OnUnlockContent() {
    Window().OnUnlockPuzleLocation(data->puzleName);
}

void Hint_Puzle_LinkedItem::ShowEntry() {
    if (data->linkedPuzleItem == PuzleItemName::NONE) return object().SetActive(false);
    linkedIcon->sprite = RecordOf(data->linkedPuzleItem).icon;
    informationText->SetKey(HintNameKeyOf(data->linkedPuzleItem));
    SetUnlocked(data->linkedItemUnlocked);
}

void Hint_Puzle_LinkedItem::OnUnlockContent() {
    // Unlocks the link from both ends, each under its own name, so the item's entry needs no
    // second video. ShowEntry hides the section when the link is NONE, so both names are real
    // here.
    Window().OnUnlockPuzleLinkedPuzleItem(data->puzleName);
    Window().OnUnlockPuzleItemLinkedPuzle(data->linkedPuzleItem);
}

void Hint_Puzle_LinkedItem::OnClickLinkedIcon() {
    // The list is switched to the items before the linked one is selected.
    Window().OnSelecthintType(HintType::ITEM, false);
    Window().OnSelectedPuzleItem(data->linkedPuzleItem);
}

}  // namespace Game
