#pragma once

#include "engine/physics/contacts.h"
#include "game/hints/hint_data.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// A row of one of the hint window's two lists.
class HintListEntry : public Component {
public:
    void Describe(Fields& fields) override;

    /// Shows the star once all that can be kept about the entry is unlocked.
    void CheckCompleted() { starCompleted->SetActive(IsCompleted()); }
    void OnSelect();
    void OnUnselect() { selection->SetActive(false); }
    virtual void OnClickedItem() = 0;

    Ref<Text> nameText;
    Ref<UiImage> icon;
    Ref<SceneObject> selection;
    Ref<SceneObject> button;
    Ref<SceneObject> starCompleted;

protected:
    explicit HintListEntry(const char* missingButtonWarning) : missingButtonWarning_(missingButtonWarning) {}

    virtual bool IsCompleted() const = 0;

private:
    void OnCreate() override;

    const char* missingButtonWarning_;
};

class HintPuzleItemBehaviour : public HintListEntry {
public:
    HintPuzleItemBehaviour() : HintListEntry("El hint de item no encuentra el Button") {}

    void OnInitialize(HintPuzleItemData& entry);
    void OnClickedItem() override;

    HintPuzleItemData* hintData = nullptr;

private:
    bool IsCompleted() const override { return hintData->locationUnlocked && hintData->linkedPuzleUnlocked; }
};

class HintPuzleBehaviour : public HintListEntry {
public:
    HintPuzleBehaviour() : HintListEntry("El hint de puzle no encuentra el Button") {}

    void OnInitialize(HintPuzleData& entry);
    void OnClickedItem() override;

    HintPuzleData* hintData = nullptr;

private:
    bool IsCompleted() const override {
        return hintData->infoUnlocked && hintData->linkedItemUnlocked && hintData->locationUnlocked;
    }
};

/// The volume around a puzzle in which the hint window opens at that puzzle.
class HintPuzleTrigger : public Component, public TriggerListener {
public:
    void Describe(Fields& fields) override { fields.Required("puzleName", puzleName); }

    PuzleName puzleName = PuzleName::NONE;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace Game
