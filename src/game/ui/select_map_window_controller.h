#pragma once

#include "engine/localization/localization.h"
#include "engine/ui/sprite.h"
#include "game/ui/windows.h"

namespace Game {

/// One place on the route map. Its button sends "mapselection_clickitem" with this object as the item.
class MapSelectionItemBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

    /// Marks it as where the van stands, which cannot be chosen.
    void OnSelect() { Mark(true); }
    void UnSelect() { Mark(false); }

    Ref<SceneObject> button;

private:
    void Mark(bool selected);

    /// The Image on its parent is the highlight.
    Ref<Text> locationName;
    Ref<UiImage> icon;
};

struct MapData {
    void Describe(Fields& fields);

    TextKey nameKey;
    TextKey descriptionKey;
    GameScene scene = GameScene::BARRIO;
    Ref<MapSelectionItemBehaviour> item;
    Sprite selectedIcon;
    Sprite notSelectedIcon;
};

/// The route map, on which the player chooses where the van goes.
class SelectMapWindowController : public WindowController<SelectMapWindowController> {
public:
    void Describe(Fields& fields) override;

    void ShowWindow() override;
    /// False when the choice is refused and the window stays open.
    bool ClickedMapItem(SceneObject* clicked);
    void OnSelectItem(const MapSelectionItemBehaviour& item);
    void OnSelectItem(const MapData& map);

    const MapData* GetMapData(int buildIndex) const;
    const MapData* GetMapData(GameScene scene) const;
    Sprite GetSelectedSprite(const MapSelectionItemBehaviour& item) const;
    Sprite GetNotSelectedSprite(const MapSelectionItemBehaviour& item) const;

    std::vector<MapData> mapDataItems;

private:
    void OnCreate() override;
    const MapData& RecordOf(const MapSelectionItemBehaviour& item) const;

    Ref<Text> lifesCountText;
};

}  // namespace Game
