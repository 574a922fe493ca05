#pragma once

#include "game/flow/services.h"
#include "game/hints/hint_data.h"

namespace Game {

class HintPuzleBehaviour;
class HintPuzleItemBehaviour;
class HintSection;
class Hint_Puzle_InfoBase;
class Hint_PuzleItem_InfoBase;
class ScrollController;

/// One tab of the hint window.
struct HintTypeButton {
    void Describe(Fields& fields);

    Ref<SceneObject> button;
    HintType hintType = HintType::ITEM;
    Ref<SceneObject> content;
    Ref<SceneObject> infoContent;
    Ref<ScrollController> scrollController;
};

/// The hint window, whose sections are unlocked by rewarded videos. It also drives the HUD's alert and radar.
class HintsWindowController : public Component {
public:
    static inline Ref<HintsWindowController> instance;

    static constexpr char hintsSaveKey[] = "hints_data";

    void Describe(Fields& fields) override;

    /// In a map it stops the game while it is open.
    void ShowWindow();
    void HideWindow();
    void OnSelecthintType(HintType type, bool forceSelect);
    void OnSelectedPuzleItem(HintPuzleItemBehaviour& entry);
    void OnSelectedPuzleItem(PuzleItemName name);
    void OnSelectedPuzle(HintPuzleBehaviour& entry);
    void OnSelectedPuzle(PuzleName name);
    /// Forgets the run: the radars and the selection. Stored unlocks stay.
    void ResetData();

    // The alert.
    void OnTakePuzleItem(PuzleItemName name);
    void OnDropItem(PuzleItemName name);
    void OnEnterPuzleZone(PuzleName name);
    void OnLeavePuzleZone(PuzleName name);
    void OnCompletePuzle(PuzleName name);

    // The radar.
    bool IsRadarOn(PuzleItemName item) const { return usingRadarItem && ItemOfEntry(*usingRadarItem) == item; }
    void OnEnableRadarOnItem(HintPuzleItemData& entry);
    void OnDisableRadarOnItem(HintPuzleItemData& entry);
    void OnDisableRadar();

    // The unlocks. A video unlocks the section that asked for it; each of the others sets one flag and saves.
    Task<> OnWatchVideoForHint(Ref<Hint_PuzleItem_InfoBase> section, std::string placement);
    Task<> OnWatchVideoForHint(Ref<Hint_Puzle_InfoBase> section, std::string placement);
    void OnCompleteVideoForItemHint();
    void OnCompleteVideoForPuzleHint();
    void OnUnlockLocationOfItem(PuzleItemName name);
    void OnUnlockPuzleItemLinkedPuzle(PuzleItemName name);
    void OnUnlockPuzleLocation(PuzleName name);
    void OnUnlockPuzleDescription(PuzleName name);
    void OnUnlockPuzleLinkedPuzleItem(PuzleName name);
    void SaveHintsToDisk() const;
    void LoadHintsFromDisk();

    HintPuzleItemData* GetHintPuzleItemByName(PuzleItemName name);
    HintPuzleData* GetHintPuzleByName(PuzleName name);
    HintPuzleItemBehaviour* GetItemInstanceByData(const HintPuzleItemData* data) const;
    HintPuzleBehaviour* GetPuzleInstanceByData(const HintPuzleData* data) const;

    Ref<SceneObject> window;
    std::vector<HintPuzleItemData> hintPuzleItems;
    std::vector<HintPuzleData> hintPuzles;
    std::vector<Ref<HintPuzleItemBehaviour>> hintItemsInstances;
    std::vector<Ref<HintPuzleBehaviour>> hintPuzleInstances;
    std::vector<Ref<Hint_PuzleItem_InfoBase>> itemInfoSections;
    std::vector<Ref<Hint_Puzle_InfoBase>> puzleSections;
    // These point into the catalogues, which never change size.
    HintPuzleItemData* lastSelectedItemData = nullptr;
    HintPuzleData* lastSelectedPuzleData = nullptr;
    HintPuzleItemData* usingRadarItem = nullptr;
    /// The sections whose videos were last asked for.
    Ref<Hint_PuzleItem_InfoBase> last_hint_item_infobase;
    Ref<Hint_Puzle_InfoBase> last_hint_puzle_infobase;

private:
    void OnCreate() override;
    void OnStart() override { CreateItems(); }
    void CreateItems();
    const HintTypeButton& TabOf(HintType type) const;
    HintPuzleItemData* CarriedItemEntry();
    void RefreshItemData();
    void RefreshPuzleData();
    void RefreshVideoAvailable();
    Routine CheckVideosAvailable();
    /// True when it was watched to the end, with the entries that asked for it selected again.
    Task<bool> WatchVideo(std::string placement, std::string entryName);
    void CheckCompleted() const;
    Routine OnEnableRadarForTransform(Ref<Transform> target, std::string name);
    void StopRadar();

    ObjectTemplate hintPuzleItemTemplate, hintPuzleTemplate;
    Ref<SceneObject> itemsContent, puzlesContent;
    Ref<SceneObject> backgroundContent, foregroundContent;
    std::vector<HintTypeButton> hintTypeButtons;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    Ref<IAdsManager> adsManager;
};

}  // namespace Game
