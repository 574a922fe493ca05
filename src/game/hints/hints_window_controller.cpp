/*
 * Builds one row per hint entry in two tabs, keeps one selected entry for each tab and redraws the
 * info sections from it. The flags are loaded in OnCreate and the rows are made in OnStart, and
 * both must have happened before ShowWindow selects anything. While the window is open a routine
 * keeps telling the sections whether a video is ready; a watched video goes to the section that
 * asked, and then the rows check whether they are complete. Apart from the window, item and puzzle
 * events switch the alert, and a second routine feeds the radar.
 */
#include "game/hints/hints_window_controller.h"

#include "ads/ads_contracts.h"
#include "engine/audio/music.h"
#include "game/flow/game_manager.h"
#include "game/flow/persistence.h"
#include "game/hints/hint_entries.h"
#include "game/hints/hint_sections.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/settings_widgets.h"
#include "game/ui/windows.h"
#include "game/world/puzles_manager.h"

namespace Game {
namespace {

constexpr float videoPollSeconds = 1;
constexpr float radarSeconds = 0.25f;

bool InMap() {
    return GameManager::CurrentScene() != GameScene::MENU;
}

void SetAlert(bool on) {
    GameUIManager::instance->OnUpdateHintsAlert(on);
}

// Rows come out in catalogue order. Each is initialized with a reference to its entry inside the
// vector, and RowOf later matches on that address, so the catalogue must not be reallocated once
// the rows exist.
template <class Row, class Entry>
std::vector<Ref<Row>> MakeRows(std::vector<Entry>& catalogue, const ObjectTemplate& rowTemplate, SceneObject& list,
                               ScrollController& scroller) {
    std::vector<Ref<Row>> rows;
    std::vector<Ref<SceneObject>> objects;
    for (Entry& entry : catalogue) {
        SceneObject& object = Instantiate(rowTemplate, &list);
        rows.emplace_back(object.Require<Row>())->OnInitialize(entry);
        objects.emplace_back(object);
    }
    scroller.InitializeFocusController(objects);
    return rows;
}

// Compares addresses, not names: a copy of an entry finds no row.
template <class Row, class Entry>
Row* RowOf(const std::vector<Ref<Row>>& rows, const Entry* entry) {
    const auto found = std::ranges::find_if(rows, [entry](const Ref<Row>& row) { return row->hintData == entry; });
    return found == rows.end() ? nullptr : found->get();
}

// The selected argument is the controller's own pointer, changed in place. Choosing the current
// entry again returns early, without a second highlight or scroll. On the first selection it is
// null, so there is no previous row to unselect.
template <class Row, class Entry>
void Select(const std::vector<Ref<Row>>& rows, Row& row, Entry*& selected, ScrollController& scroller) {
    if (row.hintData == selected) return;
    if (Row* previous = RowOf(rows, selected)) previous->OnUnselect();
    selected = row.hintData;
    row.OnSelect();
    scroller.MoveTo(row.object());
}

}  // namespace

void HintTypeButton::Describe(Fields& fields) {
    fields.Required("button", button);
    fields.Required("hintType", hintType);
    fields.Required("content", content);
    fields.Required("infoContent", infoContent);
    fields.Required("scrollController", scrollController);
}

void HintsWindowController::Describe(Fields& fields) {
    fields.Required("window", window);
    fields.Required("hintPuzleItems", hintPuzleItems);
    // ShowWindow falls back on the first entry of each catalogue, so neither may be empty.
    fields.Expect(!hintPuzleItems.empty(), "hintPuzleItems", "at least one entry");
    fields.Required("hintPuzles", hintPuzles);
    fields.Expect(!hintPuzles.empty(), "hintPuzles", "at least one entry");
    fields.Required("hintPuzleItemTemplate", hintPuzleItemTemplate);
    fields.Required("hintPuzleTemplate", hintPuzleTemplate);
    fields.Required("itemsContent", itemsContent);
    fields.Required("puzlesContent", puzlesContent);
    fields.Required("backgroundContent", backgroundContent);
    fields.Required("foregroundContent", foregroundContent);
    fields.Required("hintTypeButtons", hintTypeButtons);
    // TabOf dereferences its search result directly. Two tabs of different types are what
    // guarantees that it finds one for ITEM and one for PUZLE.
    fields.Expect(hintTypeButtons.size() == 2 && hintTypeButtons[0].hintType != hintTypeButtons[1].hintType,
                  "hintTypeButtons", "one tab for items and one for puzzles");
    fields.Required("itemInfoSections", itemInfoSections);
    fields.Required("puzleSections", puzleSections);
    fields.Inject(adsRVDisplayer);
    fields.Inject(adsManager);
}

void HintsWindowController::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
    // Done before OnStart makes the rows, so that they are initialized with the restored flags.
    LoadHintsFromDisk();
}

void HintsWindowController::CreateItems() {
    hintItemsInstances = MakeRows<HintPuzleItemBehaviour>(hintPuzleItems, hintPuzleItemTemplate, *itemsContent,
                                                          *TabOf(HintType::ITEM).scrollController);
    hintPuzleInstances = MakeRows<HintPuzleBehaviour>(hintPuzles, hintPuzleTemplate, *puzlesContent,
                                                      *TabOf(HintType::PUZLE).scrollController);
}

const HintTypeButton& HintsWindowController::TabOf(HintType type) const {
    return *std::ranges::find(hintTypeButtons, type, &HintTypeButton::hintType);
}

HintPuzleItemData* HintsWindowController::GetHintPuzleItemByName(PuzleItemName name) {
    // The requested name goes through FixPuzlteItemName but the catalogue names are compared as
    // they stand, so an entry has to be listed under the name that function returns.
    const auto found = std::ranges::find(hintPuzleItems, FixPuzlteItemName(name), &HintPuzleItemData::puzleItemName);
    return found == hintPuzleItems.end() ? nullptr : &*found;
}

HintPuzleData* HintsWindowController::GetHintPuzleByName(PuzleName name) {
    const auto found = std::ranges::find(hintPuzles, name, &HintPuzleData::puzleName);
    return found == hintPuzles.end() ? nullptr : &*found;
}

HintPuzleItemBehaviour* HintsWindowController::GetItemInstanceByData(const HintPuzleItemData* data) const {
    return RowOf(hintItemsInstances, data);
}

HintPuzleBehaviour* HintsWindowController::GetPuzleInstanceByData(const HintPuzleData* data) const {
    return RowOf(hintPuzleInstances, data);
}

// Null in the menu, without a player, with empty hands, or when the carried item has no hint
// entry. carryingItem is tested before currentItem is read.
HintPuzleItemData* HintsWindowController::CarriedItemEntry() {
    const Ref<PlayerController> player = PlayerController::instance;
    if (!InMap() || !player || !player->carryingItem) return nullptr;
    return GetHintPuzleItemByName(player->currentItem->itemName);
}

void HintsWindowController::ShowWindow() {
    window->SetActive(true);
    if (InMap()) {
        Time::SetScale(0);
        Music::Pause();
    }

    // It opens at what the player is busy with. Another worker's card is of no use, and does not count.
    HintPuzleItemData* item = CarriedItemEntry();
    if (item && !PlayerCarries(ItemOfEntry(*item))) item = nullptr;
    HintPuzleData* puzle = InMap() ? GetHintPuzleByName(PuzlesManager::instance->playerNearPuzle) : nullptr;
    // A nearby puzzle wins over a carried item, and with neither the last used tab returns.
    // Forced, because the tab may be the one already stored and its contents must still be set up.
    OnSelecthintType(puzle ? HintType::PUZLE : item ? HintType::ITEM : GameManager::instance->selectedHintType, true);

    // Both tabs get a selection, also the hidden one: what the player is busy with, else the last
    // selection, else the first entry. WatchVideo needs both to be set.
    if (!item) item = lastSelectedItemData ? lastSelectedItemData : &hintPuzleItems.front();
    if (!puzle) puzle = lastSelectedPuzleData ? lastSelectedPuzleData : &hintPuzles.front();
    OnSelectedPuzleItem(item->puzleItemName);
    OnSelectedPuzle(puzle->puzleName);

    // Stopped first, so that showing the window again does not leave two polls running.
    StopRoutine("CheckVideosAvailable");
    StartRoutine("CheckVideosAvailable", CheckVideosAvailable());
}

void HintsWindowController::HideWindow() {
    StopRoutine("CheckVideosAvailable");
    window->SetActive(false);
    // The menu did not freeze time or pause the music in ShowWindow, so there is nothing to undo
    // there.
    if (!InMap()) return;
    Time::SetScale(1);
    Music::Resume();
}

void HintsWindowController::OnSelecthintType(HintType type, bool forceSelect) {
    if (!forceSelect && type == GameManager::instance->selectedHintType) return;
    // The chosen tab is kept in GameManager, where ShowWindow reads it the next time.
    GameManager::instance->OnChangeSelectedHintType(type);
    for (const HintTypeButton& tab : hintTypeButtons) {
        const bool selected = tab.hintType == type;
        PlayWindowController::PlaceTab(*tab.button, selected ? *foregroundContent : *backgroundContent, selected);
        tab.content->SetActive(selected);
        tab.infoContent->SetActive(selected);
    }
    // A video watched on the other tab may have unlocked this end of a link.
    RefreshItemData();
    RefreshPuzleData();
}

void HintsWindowController::OnSelectedPuzleItem(HintPuzleItemBehaviour& entry) {
    Select(hintItemsInstances, entry, lastSelectedItemData, *TabOf(HintType::ITEM).scrollController);
    // Runs even when Select returned early, so choosing the same row again still redraws its
    // sections.
    RefreshItemData();
    RefreshVideoAvailable();
}

void HintsWindowController::OnSelectedPuzleItem(PuzleItemName name) {
    // A name without an entry gives a null entry, which matches no row, and the selection stays.
    if (auto* row = GetItemInstanceByData(GetHintPuzleItemByName(name))) OnSelectedPuzleItem(*row);
}

void HintsWindowController::OnSelectedPuzle(HintPuzleBehaviour& entry) {
    Select(hintPuzleInstances, entry, lastSelectedPuzleData, *TabOf(HintType::PUZLE).scrollController);
    RefreshPuzleData();
}

void HintsWindowController::OnSelectedPuzle(PuzleName name) {
    if (auto* row = GetPuzleInstanceByData(GetHintPuzleByName(name))) OnSelectedPuzle(*row);
}

void HintsWindowController::RefreshItemData() {
    // On the first opening OnSelecthintType refreshes before anything has been selected.
    if (!lastSelectedItemData) return;
    for (const auto& section : itemInfoSections) section->OnRefreshData(*lastSelectedItemData);
}

void HintsWindowController::RefreshPuzleData() {
    if (!lastSelectedPuzleData) return;
    for (const auto& section : puzleSections) section->OnRefreshData(*lastSelectedPuzleData);
}

void HintsWindowController::RefreshVideoAvailable() {
    // The ad manager is asked once, so the sections of both tabs get the same answer.
    const auto tell = adsManager->IsRVLoaded() ? &HintSection::OnVideoAvailable : &HintSection::OnVideoNotAvailable;
    for (const auto& section : itemInfoSections) std::invoke(tell, *section);
    for (const auto& section : puzleSections) std::invoke(tell, *section);
}

// Has no end of its own; HideWindow, ShowWindow and ResetData stop it by name. It refreshes before
// the first wait, so the sections are right as soon as the window opens.
Routine HintsWindowController::CheckVideosAvailable() {
    while (true) {
        RefreshVideoAvailable();
        // Real seconds, because ShowWindow sets the time scale to 0 in a map and a scaled wait
        // would not end.
        co_await WaitRealSeconds(videoPollSeconds);
    }
}

Task<> HintsWindowController::OnWatchVideoForHint(Ref<Hint_PuzleItem_InfoBase> section, std::string placement) {
    if (!adsRVDisplayer->CanDisplayAd(placement)) co_return;
    // Remembered before the wait, since OnCompleteVideoForItemHint takes no argument and reads the
    // section from here. A refused placement leaves the earlier one in place.
    last_hint_item_infobase = section;
    if (co_await WatchVideo(std::move(placement), section->EntryName())) OnCompleteVideoForItemHint();
}

Task<> HintsWindowController::OnWatchVideoForHint(Ref<Hint_Puzle_InfoBase> section, std::string placement) {
    if (!adsRVDisplayer->CanDisplayAd(placement)) co_return;
    last_hint_puzle_infobase = section;
    if (co_await WatchVideo(std::move(placement), section->EntryName())) OnCompleteVideoForPuzleHint();
}

Task<bool> HintsWindowController::WatchVideo(std::string placement, std::string entryName) {
    // Taken before the wait. If the player asks on one entry and picks another before the video
    // opens, the first is selected again, and its sections redrawn, before the reward is given.
    // When the video is not completed, the newer selection stays.
    HintPuzleItemData* const item = lastSelectedItemData;
    HintPuzleData* const puzle = lastSelectedPuzleData;
    if (!co_await adsRVDisplayer->DisplayAd({.placementName = placement, .info = entryName})) co_return false;

    // The lists can be used until the video opens; the reward is for the entries that asked.
    OnSelectedPuzleItem(item->puzleItemName);
    OnSelectedPuzle(puzle->puzleName);
    co_return true;
}

void HintsWindowController::OnCompleteVideoForItemHint() {
    // The section handles its reward first; checking the rows before that would miss the new
    // unlock.
    last_hint_item_infobase->OnVideoWatched();
    CheckCompleted();
}

void HintsWindowController::OnCompleteVideoForPuzleHint() {
    last_hint_puzle_infobase->OnVideoWatched();
    CheckCompleted();
}

// A link's video completes the entries at both of its ends.
void HintsWindowController::CheckCompleted() const {
    for (const auto& row : hintItemsInstances) row->CheckCompleted();
    for (const auto& row : hintPuzleInstances) row->CheckCompleted();
}

void HintsWindowController::ResetData() {
    StopRoutine("CheckVideosAvailable");
    // The booster flags last for one run and are not among those SaveHintsToDisk writes.
    for (HintPuzleItemData& entry : hintPuzleItems)
        entry.locationBoosterUnlocked = entry.locationBoosterEnabled = false;
    for (const auto& row : hintItemsInstances) row->OnUnselect();
    for (const auto& row : hintPuzleInstances) row->OnUnselect();
    // Must go back to null along with the highlights. Otherwise Select would take the same entry
    // for already selected and leave its row unmarked.
    lastSelectedItemData = nullptr;
    lastSelectedPuzleData = nullptr;
}

void HintsWindowController::OnTakePuzleItem(PuzleItemName name) {
    const HintPuzleItemData* entry = GetHintPuzleItemByName(name);
    // An item without an entry or a linked puzzle leaves the alert as it is, on or off.
    if (!entry || entry->linkedPuzle == PuzleName::NONE) return;
    if (!PuzlesManager::instance->IsCompleted(entry->linkedPuzle)) SetAlert(true);
}

void HintsWindowController::OnDropItem(PuzleItemName) {
    SetAlert(false);
}

void HintsWindowController::OnEnterPuzleZone(PuzleName) {
    SetAlert(true);
}

void HintsWindowController::OnLeavePuzleZone(PuzleName) {
    // The alert outlives the zone while the player carries an item that has a hint entry.
    if (!CarriedItemEntry()) SetAlert(false);
}

void HintsWindowController::OnCompletePuzle(PuzleName name) {
    if (GetHintPuzleByName(name)) SetAlert(false);
}

// One item at a time has the radar, so the previous entry loses its enabled flag. StopRadar clears
// usingRadarItem, which is why the new entry is stored after it. The target is the item's object,
// so the entry must belong to an item that has one.
void HintsWindowController::OnEnableRadarOnItem(HintPuzleItemData& entry) {
    if (usingRadarItem && usingRadarItem != &entry) usingRadarItem->locationBoosterEnabled = false;
    StopRadar();
    usingRadarItem = &entry;
    const PuzleItemName item = ItemOfEntry(entry);
    StartRoutine("Radar", OnEnableRadarForTransform(RecordOf(item).instance->transform(),
                                                    InteractableItemsManager::instance->GetCustomNameByKey(item)));
}

// The arguments are taken by value because the routine goes on after the call returns. Both
// positions are read again on each pass, so the distance follows a moving target as well.
Routine HintsWindowController::OnEnableRadarForTransform(Ref<Transform> target, std::string name) {
    GameUIManager::instance->OnEnableRadar(name);
    while (true) {
        const Vec3 player = PlayerController::instance->transform().position();
        GameUIManager::instance->OnUpdateRadar(glm::distance(player, target->position()));
        co_await WaitSeconds(radarSeconds);
    }
}

void HintsWindowController::OnDisableRadarOnItem(HintPuzleItemData& entry) {
    // Only the entry in use may stop the radar; a late request from another entry would otherwise
    // end the one now running.
    if (&entry == usingRadarItem) {
        StopRadar();
    } else {
        Log::Error("No se puede deshabilitar un item que no se estaba usando en el radar...");
    }
}

void HintsWindowController::OnDisableRadar() {
    // The flag goes first, because StopRadar forgets which entry it belonged to.
    if (usingRadarItem) usingRadarItem->locationBoosterEnabled = false;
    StopRadar();
}

void HintsWindowController::StopRadar() {
    StopRoutine("Radar");
    usingRadarItem = nullptr;
    GameUIManager::instance->OnDisableRadar();
}

}  // namespace Game
