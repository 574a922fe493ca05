#include "crosspromo/crosspromo_types.h"

#include "crosspromo/campaign_manager.h"
#include "crosspromo/campaign_tools.h"
#include "crosspromo/deeplink_manager.h"
#include "crosspromo/reward_manager.h"
#include "engine/injection/container.h"
#include "engine/scene/type_registry.h"

namespace ZCrosspromo {
namespace {

class GameModuleCrossPromotion : public Installer {
public:
    void Describe(Fields& fields) override { fields("campaignManager", campaignManager_); }

    void InstallBindings(Container& container) override {
        container.BindFromTemplate<CampaignManager, ICampaignManager>(campaignManager_, "campaignManager");
    }

private:
    ObjectTemplate campaignManager_;
};

}  // namespace

void RegisterCrossPromotionTypes(TypeRegistry& types) {
    types.Add<GameModuleCrossPromotion, CampaignManager, ConfigManager, AspectRatioAdjuster, VideoAspectRatioAdjuster,
              AudioManagerForAds, DeeplinkManager, DeeplinkHandler, RewardManager, RewardUI, ATTManager,
              CampaignDebugUI, NetworkConnectivityMonitor>();
}

}  // namespace ZCrosspromo
