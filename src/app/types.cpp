/*
 * Fills one registry with the types of the engine, the framework, the services and the game, then
 * adds this module's own.
 */
#include "app/types.h"

#include "ads/ads_types.h"
#include "app/desktop_controls.h"
#include "cloud/cloud_types.h"
#include "crosspromo/crosspromo_types.h"
#include "daily_rewards/daily_reward_types.h"
#include "engine/engine_types.h"
#include "engine/scene/type_registry.h"
#include "framework/framework.h"
#include "game/game_types.h"

namespace App {

void RegisterAllTypes(Engine::TypeRegistry& types) {
    Engine::RegisterEngineTypes(types);
    Zavrolen::RegisterFrameworkTypes(types);
    Zavrolen::Monetization::Ads::RegisterAdsTypes(types);
    ZCrosspromo::RegisterCrossPromotionTypes(types);
    Zavrolen::Data::Cloud::RegisterCloudTypes(types);
    Zavrolen::DailyRewards::RegisterDailyRewardTypes(types);
    Game::RegisterGameTypes(types);
    // ControlsListener is not among them: its pure virtual method means that only classes derived
    // from it can be created.
    types.Add<DesktopControls, ShownWithControls, DesktopPlace>();
}

}  // namespace App
