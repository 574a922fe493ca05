#pragma once

#include "game/items/item_catalogue.h"

namespace Game {

class ItemHolderBehaviour;
class PuzleItemBehaviour;

/// Holds the catalogues and one object for each item, and decides where each lies when a map is entered.
class InteractableItemsManager : public Component {
public:
    using Holders = std::vector<Ref<ItemHolderBehaviour>>;

    static inline Ref<InteractableItemsManager> instance;

    void Describe(Fields& fields) override;

    // Null for a name that the catalogue lacks.
    Ref<PuzleItemBehaviour> GetPuzleItem(PuzleItemName name) const;
    PuzleItemData* GetPuzleItemData(PuzleItemName name);
    const InteractableItemData* GetInteractableItemData(InteractableItemName name) const;
    /// The item's name for the player; an ID card's has its worker in it.
    std::string GetCustomNameByKey(PuzleItemName name);

    /// Places the items of the map that has just loaded. The first time of a run it draws their start places.
    void Initialize(GameScene gameScene, const Holders& holders, bool firstTime);
    /// Notes where the items lie in the map that is being left.
    void FinishGameplayScene();
    void OnGameplaySceneClosed();
    void ResetData();

    // For authoring the start places of currentEditorScene, with that scene loaded.
    void RefreshEditorItems();
    void RefreshItemHolders();
    void Restore();
    void ClearItemLocations();
    void LoadItemLocationsInEditor();
    void SaveItemLocationsInEditor();

    std::vector<PuzleItemData> puzleItems;
    Sprite defaultInteractSprite;
    std::vector<InteractableItemData> interactableItems;
    std::vector<Ref<PuzleItemBehaviour>> puzleItemInstances;
    GameScene currentEditorScene = GameScene::BARRIO;
    std::vector<Ref<PuzleItemBehaviour>> editorItems;
    Holders itemHolders;

private:
    void OnCreate() override;
    void OnStart() override;

    void DrawStartPlace(PuzleItemData& record);
    void Place(PuzleItemBehaviour& item, GameScene map, const Holders& holders);
    void SendSlingshotToWarehouse(PuzleItemData& record);
};

}  // namespace Game
