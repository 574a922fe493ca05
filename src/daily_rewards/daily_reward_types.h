#pragma once

#include "framework/framework.h"

namespace Zavrolen::DailyRewards {

void RegisterDailyRewardTypes(TypeRegistry& types);
/// Called by RegisterDailyRewardTypes.
void RegisterCalendarViews(TypeRegistry& types);

}  // namespace Zavrolen::DailyRewards
