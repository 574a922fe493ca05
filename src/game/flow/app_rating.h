#pragma once

#include "game/game.h"
#include "sdk/store_services.h"

namespace Game {

/// Asks for a review in the store's own sheet, and falls back to the store's page.
class AppRating : public Component {
public:
    static inline Ref<AppRating> instance;

    void RateAndReview() { StartRoutine(LaunchReview()); }
    Routine LaunchReview();
    void DirectlyOpen();

private:
    void OnCreate() override;
    void OnStart() override;
    Routine InitReview(bool force);

    std::optional<Sdk::ReviewTicket> _playReviewInfo;
    RoutineHandle request_;
};

}  // namespace Game
