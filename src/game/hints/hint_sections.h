#pragma once

#include "game/ads/ads_manager.h"
#include "game/hints/hint_data.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// One thing that the hint window can tell about the selected entry, or the video button that unlocks it.
class HintSection : public Component {
public:
    void Describe(Fields& fields) override;

    /// What the video is for, in the advertising record.
    virtual std::string EntryName() const = 0;
    virtual void OnClickVideoButton() = 0;
    void OnVideoWatched();
    void OnVideoAvailable();
    void OnVideoNotAvailable();

    Ref<Text> warningText;
    Ref<Text> informationText;
    Ref<SceneObject> videoButton;
    Ref<UiImage> linkedIcon;
    /// A section that tells something has the first; one that leads elsewhere or switches something, the second.
    Ref<SceneObject> unlockedContentBackground;
    Ref<SceneObject> linkedButton;
    AdsManager::PlacementName placementName = AdsManager::PlacementName::HINT_UNLOCKPUZLE_INFO;

protected:
    /// Shows the section afresh for its entry.
    void Refresh();
    virtual void ShowEntry() = 0;
    /// Sets the flag, or both ends of the link, that the video unlocks.
    virtual void OnUnlockContent() = 0;
    virtual void OnClickLinkedIcon() {}

    /// Shows either the content or the video button.
    void SetUnlocked(bool unlocked);
    void ShowMap(GameScene scene, const TextKey& where);

private:
    void OnCreate() override;
    /// For the sections that lead elsewhere or switch something.
    void ClickIconEventRegister();
};

template <class Entry>
class HintSectionOf : public HintSection {
public:
    void OnRefreshData(Entry& entry) {
        data = &entry;
        Refresh();
    }

    Entry* data = nullptr;
};

class Hint_PuzleItem_InfoBase : public HintSectionOf<HintPuzleItemData> {
public:
    std::string EntryName() const override { return NameOf(data->puzleItemName); }
    void OnClickVideoButton() override;
};

class Hint_Puzle_InfoBase : public HintSectionOf<HintPuzleData> {
public:
    std::string EntryName() const override { return NameOf(data->puzleName); }
    void OnClickVideoButton() override;
};

class Hint_PuzleItem_MapLocation : public Hint_PuzleItem_InfoBase {
    void ShowEntry() override;
    void OnUnlockContent() override;
};

class Hint_PuzleItem_LinkedPuzle : public Hint_PuzleItem_InfoBase {
    void ShowEntry() override;
    void OnUnlockContent() override;
    void OnClickLinkedIcon() override;
};

/// Switches the HUD's radar on for the item.
class Hint_PuzleItem_Radar : public Hint_PuzleItem_InfoBase {
public:
    void Describe(Fields& fields) override;

    const PuzleItemData& GetFixedItemData() const { return RecordOf(ItemOfEntry(*data)); }
    /// The item lies somewhere in this map.
    bool CanReachTarget() const;
    void UpdateRadarState(bool onlyUpdate);

    Ref<Text> radarEnabledText;

private:
    void ShowEntry() override;
    void OnUnlockContent() override { data->locationBoosterUnlocked = true; }
    void OnClickLinkedIcon() override { UpdateRadarState(false); }
};

class Hint_Puzle_Description : public Hint_Puzle_InfoBase {
    void ShowEntry() override;
    void OnUnlockContent() override;
};

class Hint_Puzle_MapLocation : public Hint_Puzle_InfoBase {
    void ShowEntry() override;
    void OnUnlockContent() override;
};

class Hint_Puzle_LinkedItem : public Hint_Puzle_InfoBase {
    void ShowEntry() override;
    void OnUnlockContent() override;
    void OnClickLinkedIcon() override;
};

}  // namespace Game
