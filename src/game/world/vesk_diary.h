/*
 * Declares the diary as a usable book and a separate window, joined only by the window's static
 * instance. The book remembers whether it is open, while the window holds the pages and the
 * current position.
 */
#pragma once

#include "game/world/interactable_item.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Game {

/// The book: the first use opens it, and later ones read it.
class VeskDiary : public LabelledItem {
public:
    void Describe(Fields& fields) override;
    void Interact() override;
    void ShowDiary() const;

    InteractableItemName itemName = InteractableItemName::VESK_DIARY;
    // Null until OnStart fills it from itemName.
    const InteractableItemData* data = nullptr;
    Ref<SceneObject> opened;
    Ref<SceneObject> closed;
    bool isOpened = false;

private:
    void OnStart() override { data = CopyKeysOf(itemName); }
};

// Holds text keys, which the window passes to its text controls with SetKey.
struct DiaryPage {
    void Describe(Fields& fields);

    TextKey title;
    TextKey content;
};

/// The diary's window. The game stands still while it shows.
class VeskDiaryWindowController : public Component {
public:
    static inline Ref<VeskDiaryWindowController> instance;

    void Describe(Fields& fields) override;

    void ShowWindow();
    void CloseWindow();
    void RefreshContent();
    // Harmless on the last page, because TurnTo clamps the number; the same holds for
    // OnClickPrevious on the first.
    void OnClickNext() { TurnTo(currentPage + 1); }
    void OnClickPrevious() { TurnTo(currentPage - 1); }
    // Throws std::out_of_range if currentPage does not fit the list.
    const DiaryPage& current() const { return pages.at(currentPage); }

    Ref<Button> previousButton;
    Ref<Button> nextButton;
    Ref<Text> title;
    Ref<Text> content;
    Ref<Text> pageNumber;
    std::vector<DiaryPage> pages;
    int currentPage = 0;
    Ref<SceneObject> window;

private:
    void OnCreate() override { instance = this; }
    void TurnTo(int page);
    // The cast comes before the subtraction, so an empty list gives -1 and not a huge unsigned
    // number.
    int lastPage() const { return static_cast<int>(pages.size()) - 1; }
};

}  // namespace Game
