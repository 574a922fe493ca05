/*
 * Asks the partner service for an interstitial at each configured location a few seconds after the
 * start. Later, OnShowInterstitialAd shows a random one of those that are ready and requests the
 * others again.
 */
#include "game/liveops/partner_promo_manager.h"

#include "game/flow/persistence.h"
#include "sdk/store_services.h"

namespace Game {
namespace {

constexpr float firstRequestDelay = 3;

}  // namespace

void PartnerPromoManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

void PartnerPromoManager::OnStart() {
    CallLater("RequestInterstitials", firstRequestDelay, &PartnerPromoManager::RequestInterstitials);
}

void PartnerPromoManager::RequestInterstitials() {
    for (const InterstitialData& entry : posibleInterstitials)
        Sdk::PartnerPromo().RequestInterstitial(entry.identifier);
}

// Sorts the locations before showing anything. With A and C ready and B not, B is requested again
// and the pick is between A and C. With none ready, or none configured, it returns without showing
// an ad.
void PartnerPromoManager::OnShowInterstitialAd() {
    Sdk::IPartnerPromo& partner = Sdk::PartnerPromo();
    std::vector<std::string> candidates;
    // The binding names the one field of InterstitialData; adding a field there stops this line
    // from compiling.
    for (const auto& [location] : posibleInterstitials) {
        if (partner.IsInterstitialAvailable(location)) {
            candidates.push_back(location);
            Log::Info("available interstitial location: {}", location);
        } else {
            partner.RequestInterstitial(location);
            Log::Info("request location, not available interstitial yet: {}", location);
        }
    }
    if (candidates.empty()) {
        Log::Info("no interstitials available to show");
        return;
    }
    const std::string& location = Random::Pick(candidates);
    Log::Info("Show crosspromo: {}", location);
    partner.ShowInterstitial(location, [](bool) {});
}

}  // namespace Game
