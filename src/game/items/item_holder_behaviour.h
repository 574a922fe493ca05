#pragma once

#include "game/game.h"

namespace Game {

class PuzleItemBehaviour;

/// Something that items can start on and move with, such as a drawer. Start places name it by its number.
class ItemHolderBehaviour : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("ID", ID); }

    void OnSetItemLocation(PuzleItemBehaviour& item);
    void OnTakeItemFromLocation(PuzleItemBehaviour& item);

    int ID = 0;
    std::vector<Ref<PuzleItemBehaviour>> puzleItems;
};

/// A map's list of its holders.
class ItemHolderSceneController : public Component {
public:
    static inline Ref<ItemHolderSceneController> instance;

    void Initialize();

    std::vector<Ref<ItemHolderBehaviour>> itemHolders;

private:
    void OnCreate() override { instance = this; }
};

}  // namespace Game
