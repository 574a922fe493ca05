#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/task.h"

namespace Sdk {

/// A partner's promotional interstitials, asked for by location.
class IPartnerPromo {
public:
    virtual ~IPartnerPromo() = default;

    virtual void RequestInterstitial(const std::string& location) = 0;
    virtual bool IsInterstitialAvailable(const std::string& location) const = 0;
    virtual void ShowInterstitial(const std::string& location, std::function<void(bool shown)> done) = 0;
};

/// Good for one review.
enum class ReviewTicket {};

/// The store's review sheet, shown inside the game.
class IStoreReview {
public:
    virtual ~IStoreReview() = default;

    /// Completes with nothing on an error.
    virtual Engine::Task<std::optional<ReviewTicket>> RequestReviewFlow() = 0;
    /// Completes false on an error.
    virtual Engine::Task<bool> LaunchReviewFlow(ReviewTicket ticket) = 0;
};

/// The services in use. The local ones succeed quietly and open nothing.
IPartnerPromo& PartnerPromo();
IStoreReview& StoreReview();

}  // namespace Sdk
