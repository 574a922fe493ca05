/*
 * Makes the advertising components known to the engine: RegisterAdsTypes adds their types to the
 * registry, and the installer pairs each mediation component with the interface it serves.
 */
#include "ads/ads_types.h"

#include "ads/mediation_adapter.h"
#include "ads/scene_behaviours.h"
#include "engine/scene/type_registry.h"
#include "framework/utils/module_installer.h"
#include "sdk/house_card.h"

namespace Zavrolen::Core::Installers {

using namespace Monetization::Ads;

class GameModuleAds : public Utils::ModuleInstaller {
public:
    void Describe(Fields& fields) override {
        // The first type is the implementation and the second an interface it derives from; the
        // bases inject the interfaces, so they do not depend on the adapter's classes.
        Serve<MediationAdsManager, IAdsManager>(fields, "adsManager");
        Serve<MediationInitializer, IAdsInitializer>(fields, "adsInitializer");
        Serve<MediationAOACallbacks, IAdsAOACallbacks>(fields, "adsAOACallbacks");
        Serve<MediationAOADisplayer, IAdsAOADisplayer>(fields, "adsAOADisplayer");
        Serve<MediationIVCallbacks, IAdsIVCallbacks>(fields, "adsIVCallbacks");
        Serve<MediationIVDisplayer, IAdsIVDisplayer>(fields, "adsIVDisplayer");
        Serve<MediationRVCallbacks, IAdsRVCallbacks>(fields, "adsRVCallbacks");
        Serve<MediationRVDisplayer, IAdsRVDisplayer>(fields, "adsRVDisplayer");
    }
};

}  // namespace Zavrolen::Core::Installers

namespace Zavrolen::Monetization::Ads {

void RegisterAdsTypes(TypeRegistry& types) {
    // The eight components served above are listed here too. ShowOnStartDelayed is not: it is
    // abstract, so only its derived components can be instantiated.
    types.Add<Core::Installers::GameModuleAds, MediationAdsManager, MediationInitializer, MediationAOACallbacks,
              MediationAOADisplayer, MediationIVCallbacks, MediationIVDisplayer, MediationRVCallbacks,
              MediationRVDisplayer, ResetAudioOnMediationAOACallback, ShowAOAOnAdReady, ShowIVOnStartDelayed,
              ShowRVOnStartDelayed, Sdk::HouseCard>();
}

}  // namespace Zavrolen::Monetization::Ads
