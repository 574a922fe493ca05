#include "ads/ads_types.h"

#include "ads/mediation_adapter.h"
#include "ads/scene_behaviours.h"
#include "engine/injection/container.h"
#include "engine/scene/type_registry.h"
#include "sdk/house_card.h"

namespace Zavrolen::Core::Installers {

using namespace Monetization::Ads;

class GameModuleAds : public Installer {
public:
    void Describe(Fields& fields) override {
        fields("adsManager", adsManager);
        fields("adsInitializer", adsInitializer);
        fields("adsAOACallbacks", adsAOACallbacks);
        fields("adsAOADisplayer", adsAOADisplayer);
        fields("adsIVCallbacks", adsIVCallbacks);
        fields("adsIVDisplayer", adsIVDisplayer);
        fields("adsRVCallbacks", adsRVCallbacks);
        fields("adsRVDisplayer", adsRVDisplayer);
    }

    void InstallBindings(Container& container) override {
        container.BindFromTemplate<MediationAdsManager, IAdsManager>(adsManager, "adsManager");
        container.BindFromTemplate<MediationInitializer, IAdsInitializer>(adsInitializer, "adsInitializer");
        container.BindFromTemplate<MediationAOACallbacks, IAdsAOACallbacks>(adsAOACallbacks, "adsAOACallbacks");
        container.BindFromTemplate<MediationAOADisplayer, IAdsAOADisplayer>(adsAOADisplayer, "adsAOADisplayer");
        container.BindFromTemplate<MediationIVCallbacks, IAdsIVCallbacks>(adsIVCallbacks, "adsIVCallbacks");
        container.BindFromTemplate<MediationIVDisplayer, IAdsIVDisplayer>(adsIVDisplayer, "adsIVDisplayer");
        container.BindFromTemplate<MediationRVCallbacks, IAdsRVCallbacks>(adsRVCallbacks, "adsRVCallbacks");
        container.BindFromTemplate<MediationRVDisplayer, IAdsRVDisplayer>(adsRVDisplayer, "adsRVDisplayer");
    }

private:
    ObjectTemplate adsManager, adsInitializer;
    ObjectTemplate adsAOACallbacks, adsAOADisplayer;
    ObjectTemplate adsIVCallbacks, adsIVDisplayer;
    ObjectTemplate adsRVCallbacks, adsRVDisplayer;
};

}  // namespace Zavrolen::Core::Installers

namespace Zavrolen::Monetization::Ads {

void RegisterAdsTypes(TypeRegistry& types) {
    types.Add<Core::Installers::GameModuleAds, MediationAdsManager, MediationInitializer, MediationAOACallbacks,
              MediationAOADisplayer, MediationIVCallbacks, MediationIVDisplayer, MediationRVCallbacks,
              MediationRVDisplayer, ResetAudioOnMediationAOACallback, ShowAOAOnAdReady, ShowIVOnStartDelayed,
              ShowRVOnStartDelayed, Sdk::HouseCard>();
}

}  // namespace Zavrolen::Monetization::Ads
