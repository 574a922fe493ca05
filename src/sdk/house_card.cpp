/*
 * Runs a full-screen card as one coroutine: each Show picks the next page, holds the game clock,
 * counts real time down frame by frame and reports whether the time ran out. The button handlers
 * only set closed_, which the loop reads once a frame. pages_ must not be empty, which Describe
 * checks, since its size is a divisor in Show.
 */
#include "sdk/house_card.h"

#include "engine/ui/ui.h"

namespace Sdk {

using namespace Engine;

void HouseCard::Page::Describe(Fields& fields) {
    fields.Required("picture", picture);
    fields.Required("text", text);
}

void HouseCard::Describe(Fields& fields) {
    fields.Required("pages", pages_);
    fields.Expect(!pages_.empty(), "pages", "at least one page");
    fields.Required("screen", screen_);
    fields.Required("picture", picture_);
    fields.Required("progress", progress_);
    fields.Required("text", text_);
    fields.Required("status", status_);
    fields.Required("backdrop", backdrop_);
    fields.Required("close", close_);
}

void HouseCard::OnCreate() {
    // Show overwrites the shortcut, so the configured key is kept here to be put back for an
    // unrewarded card.
    closeKey_ = close_->shortcut;
    close_->clicked.Subscribe(this, [this] { closed_ = true; });
    backdrop_->clicked.Subscribe(this, [this] { closed_ = closed_ || !rewarded_; });
}

Task<bool> HouseCard::Show(float seconds, bool rewarded) {
    const Page& page = pages_[shown_++ % pages_.size()];
    picture_->sprite = page.picture;
    text_->SetKey(page.text);
    status_->SetKey("house_card_continue");
    screen_->SetActive(true);
    hold_.emplace();
    rewarded_ = rewarded;
    closed_ = false;
    // Giving up a reward takes a click: Escape is also the pause key, which never costs the player anything.
    close_->shortcut = rewarded ? Key::None : closeKey_;

    // With seconds at 0 the body is skipped, so nothing is divided by it and the result is true.
    for (float left = seconds; left > 0 && !closed_; left -= Time::RealDelta()) {
        progress_->fillAmount = 1 - left / seconds;
        // Rounded up, so 4.2 s left reads 5 and the count never shows 0.
        if (rewarded)
            status_->SetText(Localization::Translate("house_card_reward", fmt::format("{}", std::ceil(left))));
        co_await NextFrame();
    }

    hold_.reset();
    screen_->SetActive(false);
    co_return !closed_;
}

}  // namespace Sdk
