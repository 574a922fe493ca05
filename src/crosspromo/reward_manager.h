#pragma once

#include <deque>
#include <set>

#include "crosspromo/server_client.h"

namespace ZCrosspromo {

/// Grants the rewards for having installed a promoted game, one after the other, and claims each on the server.
class RewardManager : public Component {
public:
    /// Found among the loaded objects, or else made to persist.
    static RewardManager& Instance();

    void CheckAndClaimPendingRewards();

    /// With the reward's item, once the server has accepted the claim.
    Event<const std::string&> OnRewardClaimed;

private:
    static constexpr int claimAttempts = 3;
    static constexpr float claimRetrySeconds = 1;

    void QueuePendingRewards(const std::optional<std::vector<Reward>>& rewards);
    Routine ProcessRewards();
    void GrantRewardToPlayer(const std::string& rewardItemId);
    Routine TryMarkRewardAsClaimed(Reward reward, int maxRetries);

    static inline Ref<RewardManager> _instance;
    NetworkRequestHandler _networkHandler;
    AdvertisementIdProvider _advertisementIdProvider;
    TrackingService _trackingService{_networkHandler, _advertisementIdProvider};
    std::deque<Reward> _pendingRewards;
    /// Queued, being claimed or claimed: a check that overlaps a claim still lists its reward.
    std::set<std::string> takenTokens_;
    RoutineHandle processing_;
};

class RewardUI : public Component {
public:
    /// `claimButton` is optional.
    void Describe(Fields& fields) override;
    void OnClaimRewardsButtonClick();

    Ref<SceneObject> objectToEnableOnReward;

private:
    void OnStart() override;
    void HandleRewardClaimed(const std::string& rewardItemId);

    Ref<RewardManager> _rewardManager;
    Ref<SceneObject> claimButton_;
};

}  // namespace ZCrosspromo
