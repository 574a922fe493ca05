/*
 * Requests a review ticket at start and spends it when the player chooses to rate. LaunchReview
 * asks again if no ticket is there, and opens the store's page when that request or the sheet
 * fails.
 */
#include "game/flow/app_rating.h"

#include "engine/device/device.h"
#include "engine/device/links.h"
#include "game/flow/external_links.h"
#include "game/flow/persistence.h"

namespace Game {

void AppRating::OnCreate() {
    KeepAcrossScenes(*this);
}

void AppRating::OnStart() {
    request_ = StartRoutine(InitReview(false));
    instance = this;
}

Routine AppRating::InitReview(bool force) {
    _playReviewInfo = co_await Sdk::StoreReview().RequestReviewFlow();
    if (!_playReviewInfo && force) DirectlyOpen();
}

Routine AppRating::LaunchReview() {
    if (!_playReviewInfo) {
        // Ends the earlier request, so that only the new one fills the ticket.
        request_.Stop();
        co_await InitReview(true);
        if (!_playReviewInfo) co_return;
    }
    // The ticket is taken out, so it is used once and the next call requests another.
    const Sdk::ReviewTicket ticket = *std::exchange(_playReviewInfo, std::nullopt);
    if (!co_await Sdk::StoreReview().LaunchReviewFlow(ticket)) DirectlyOpen();
}

void AppRating::DirectlyOpen() {
    const std::string details = AddressOf(ExternalLink::storeDetails);
    if (!details.empty()) Links::Open(details + Application::Identifier());
}

}  // namespace Game
