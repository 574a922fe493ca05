/*
 * Runs the diary, from the book in the world to the window that shows its pages. The first use
 * swaps the closed model for the open one, and later uses show the window at its first page. Every
 * page change passes through TurnTo, which limits the number and redraws the text and buttons.
 */
#include "game/world/vesk_diary.h"

#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "game/player/player_interaction.h"

namespace Game {

void VeskDiary::Describe(Fields& fields) {
    LabelledItem::Describe(fields);
    fields("itemName", itemName);
    fields.Required("opened", opened);
    fields.Required("closed", closed);
}

void VeskDiary::Interact() {
    if (isOpened) {
        ShowDiary();
        return;
    }
    isOpened = true;
    interactionKey = "look";
    opened->SetActive(true);
    closed->SetActive(false);
    // The prompt has to follow the new interactionKey while the player is still looking at the
    // book.
    PlayerInteraction::instance->RefreshPrompt();
}

void VeskDiary::ShowDiary() const {
    VeskDiaryWindowController::instance->ShowWindow();
}

void DiaryPage::Describe(Fields& fields) {
    fields.Required("title", title);
    fields.Required("content", content);
}

void VeskDiaryWindowController::Describe(Fields& fields) {
    fields.Required("previousButton", previousButton);
    fields.Required("nextButton", nextButton);
    fields.Required("title", title);
    fields.Required("content", content);
    fields.Required("pageNumber", pageNumber);
    fields.Required("window", window);
    fields("pages", pages);
    // With no pages, lastPage() is -1, which makes the bounds of the clamp in TurnTo invalid and
    // leaves current() nothing to return.
    fields.Expect(!pages.empty(), "pages", "at least one page");
}

void VeskDiaryWindowController::ShowWindow() {
    Time::SetScale(0);
    window->SetActive(true);
    TurnTo(0);
}

void VeskDiaryWindowController::CloseWindow() {
    // Sets normal speed outright; a different scale from before ShowWindow is not restored.
    Time::SetScale(1);
    window->SetActive(false);
}

void VeskDiaryWindowController::TurnTo(int page) {
    // With three pages, 3 becomes 2 and -1 becomes 0, so the callers need no checks.
    currentPage = std::clamp(page, 0, lastPage());
    RefreshContent();
}

void VeskDiaryWindowController::RefreshContent() {
    previousButton->interactable = currentPage > 0;
    nextButton->interactable = currentPage < lastPage();
    title->SetKey(current().title);
    content->SetKey(current().content);
    // Pages count from 0 inside but from 1 on screen: the first of five reads "1/5".
    pageNumber->SetText(fmt::format("{}/{}", currentPage + 1, pages.size()));
}

}  // namespace Game
