/*
 * Turns reward configs into reward objects and finds the one for a given day. RewardsOf keeps the
 * order of the configs, and the repository relies on that order by using the day as a position. A
 * pool picks its reward when built and again on Refresh, so its choice changes only then.
 */
#include "daily_rewards/rewards.h"

namespace Zavrolen::DailyRewards {

void RewardConfig::Describe(Fields& fields) {
    fields("type", type);
    fields.Required("id", id);
    fields("description", description);
    fields("amount", amount);
    fields("sprite", sprite);
}

std::shared_ptr<IReward> RewardConfig::GetReward() const {
    return std::make_shared<Reward>(*this);
}

RewardList RewardsOf(const std::vector<RewardConfig>& configs) {
    RewardList rewards;
    for (const RewardConfig& config : configs) rewards.push_back(config.GetReward());
    return rewards;
}

RewardPool::RewardPool(RewardList rewards, std::shared_ptr<IReward> fallbackReward, IdTest isUnlocked, IdTest isClaimed,
                       std::string typeToCheck)
    : rewards_(std::move(rewards)),
      fallbackReward_(std::move(fallbackReward)),
      isUnlocked_(std::move(isUnlocked)),
      isClaimed_(std::move(isClaimed)),
      typeToCheck_(std::move(typeToCheck)) {
    if (std::ranges::count(rewards_, nullptr) > 0) throw std::invalid_argument("rewards");
    if (!fallbackReward_) throw std::invalid_argument("fallbackReward");
    Refresh();
}

// Runs two passes, so a claimed reward wins even if a locked one stands before it: with A locked
// and B claimed, B is chosen. The type is compared first, so the tests see only ids of the wanted
// type. The fallback's type is not checked.
void RewardPool::Refresh() {
    const auto first = [this](const IdTest& test, bool wanted) {
        return std::ranges::find_if(rewards_, [&](const auto& reward) {
            return reward->Type() == typeToCheck_ && test(reward->Id()) == wanted;
        });
    };
    auto selected = first(isClaimed_, true);
    if (selected == rewards_.end()) selected = first(isUnlocked_, false);
    currentSelectedReward_ = selected == rewards_.end() ? fallbackReward_ : *selected;
}

void RewardPoolConfig::Describe(Fields& fields) {
    fields("configRewards", configRewards);
    fields.Required("fallbackReward", fallbackReward);
}

std::shared_ptr<IReward> DailyRewardRepository::GetRewardForDay(int day) const {
    const RewardList& rewards = config_->Rewards;
    // With seven rewards, day 7 gives index 6, while day 0 and day 8 give null.
    return day >= 1 && day <= std::ssize(rewards) ? rewards[day - 1] : nullptr;
}

void DailyRewardRepository::Refresh() {
    for (const auto& reward : config_->Rewards) {
        if (auto* pool = dynamic_cast<RewardPool*>(reward.get())) pool->Refresh();
    }
}

}  // namespace Zavrolen::DailyRewards
