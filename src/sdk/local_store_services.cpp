/*
 * Imitates a partner's promotions and the store's review sheet in memory, without showing
 * anything. An interstitial has to be requested for its location first, and a show uses that
 * request up; a review needs a ticket from RequestReviewFlow, which LaunchReviewFlow accepts once.
 * Both classes keep what is outstanding in a set.
 */
#include <set>

#include "engine/core/content.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "sdk/store_services.h"

namespace Sdk {
namespace {

using namespace Engine;

class LocalPartnerPromo : public Object, public IPartnerPromo {
public:
    void RequestInterstitial(const std::string& location) override { available_.insert(location); }
    bool IsInterstitialAvailable(const std::string& location) const override { return available_.contains(location); }

    void ShowInterstitial(const std::string& location, std::function<void(bool)> done) override {
        // erase returns 1 or 0, so it checks and uses up the location in one go; two requests for
        // one location still allow a single show. done runs before this method returns and must
        // not be empty.
        done(available_.erase(location) > 0);
    }

private:
    std::set<std::string> available_;
};

struct ReviewSettings {
    void Describe(Fields& fields) {
        fields("delaySeconds", delaySeconds);
        fields("requestFails", requestFails);
        fields("launchFails", launchFails);
    }

    float delaySeconds = 0;
    bool requestFails = false;
    bool launchFails = false;
};

class LocalStoreReview : public Object, public IStoreReview {
public:
    Task<std::optional<ReviewTicket>> RequestReviewFlow() override {
        co_await WaitRealSeconds(settings_.delaySeconds);
        if (settings_.requestFails) co_return std::nullopt;
        // Numbers start at 1, so a value-initialised ticket is not one of them.
        const auto ticket = static_cast<ReviewTicket>(++issued_);
        unspent_.insert(ticket);
        co_return ticket;
    }

    Task<bool> LaunchReviewFlow(ReviewTicket ticket) override {
        // Spent before the wait, so a second launch with the same ticket in the meantime completes
        // false. The ticket is gone even when launchFails is set.
        const bool valid = unspent_.erase(ticket) > 0;
        co_await WaitRealSeconds(settings_.delaySeconds);
        co_return valid && !settings_.launchFails;
    }

private:
    const ReviewSettings settings_ = Read<ReviewSettings>(Content::Services()["storeReview"]);
    int issued_ = 0;
    std::set<ReviewTicket> unspent_;
};

}  // namespace

IPartnerPromo& PartnerPromo() {
    return Runtime::Get<LocalPartnerPromo>();
}

IStoreReview& StoreReview() {
    return Runtime::Get<LocalStoreReview>();
}

}  // namespace Sdk
