#include "app/types.h"

#include "cloud/cloud_types.h"
#include "daily_rewards/daily_reward_types.h"
#include "engine/engine_types.h"
#include "framework/framework.h"

namespace App {

void RegisterAllTypes(Engine::TypeRegistry& types) {
    Engine::RegisterEngineTypes(types);
    Zavrolen::RegisterFrameworkTypes(types);
    Zavrolen::Data::Cloud::RegisterCloudTypes(types);
    Zavrolen::DailyRewards::RegisterDailyRewardTypes(types);
}

}  // namespace App
