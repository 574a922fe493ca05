/*
 * Registers the cross-promotion components with the engine's type registry and defines the
 * installer that serves the campaign manager through its interface.
 */
#include "crosspromo/crosspromo_types.h"

#include "crosspromo/campaign_manager.h"
#include "crosspromo/campaign_tools.h"
#include "crosspromo/deeplink_manager.h"
#include "crosspromo/reward_manager.h"
#include "engine/scene/type_registry.h"
#include "framework/utils/module_installer.h"

namespace ZCrosspromo {
namespace {

class GameModuleCrossPromotion : public Zavrolen::Utils::ModuleInstaller {
public:
    void Describe(Fields& fields) override { Serve<CampaignManager, ICampaignManager>(fields, "campaignManager"); }
};

}  // namespace

// The installer sits in the unnamed namespace and cannot be named elsewhere, so its registration
// has to stay in this file.
void RegisterCrossPromotionTypes(TypeRegistry& types) {
    types.Add<GameModuleCrossPromotion, CampaignManager, ConfigManager, AspectRatioAdjuster, VideoAspectRatioAdjuster,
              AudioManagerForAds, DeeplinkManager, DeeplinkHandler, RewardManager, RewardUI, ATTManager,
              CampaignDebugUI, NetworkConnectivityMonitor>();
}

}  // namespace ZCrosspromo
