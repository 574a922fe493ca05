#pragma once

#include "game/game.h"

namespace Game {

struct InterstitialData {
    void Describe(Fields& fields) { fields.Required("identifier", identifier); }

    std::string identifier;
};

/// Keeps the partner's interstitials requested, and shows one of those that are ready.
class PartnerPromoManager : public Component {
public:
    static inline Ref<PartnerPromoManager> instance;

    void Describe(Fields& fields) override { fields("posibleInterstitials", posibleInterstitials); }

    void RequestInterstitials();
    void OnShowInterstitialAd();

    std::vector<InterstitialData> posibleInterstitials;

private:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace Game
