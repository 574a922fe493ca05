/*
 * Fetches the pending rewards, queues the new ones, and grants and claims them one at a time.
 * CheckAndClaimPendingRewards starts the fetch, its callback fills the queue, and a single
 * ProcessRewards routine empties it. The set of taken tokens keeps overlapping checks from
 * queueing a reward twice. RewardUI starts a check from its button and reacts to the event that
 * follows an accepted claim.
 */
#include "crosspromo/reward_manager.h"

#include "engine/scene/scenes.h"
#include "engine/ui/ui.h"

namespace ZCrosspromo {

RewardManager& RewardManager::Instance() {
    if (!_instance) _instance = Scenes::Find<RewardManager>();
    if (!_instance) {
        _instance = &Scenes::Create("RewardManager").Add<RewardManager>();
        _instance->object().Persist();
    }
    return *_instance;
}

void RewardManager::CheckAndClaimPendingRewards() {
    Log::Info("Checking for pending rewards...");
    // The routine belongs to RoutineRunner but its callback uses this object. The request goes
    // through the handler that is a member here, and it ends cancelled together with that handler.
    RoutineRunner::StartRoutineStatic(
        _trackingService.CheckPendingRewards([this](const auto& rewards) { QueuePendingRewards(rewards); }));
}

void RewardManager::QueuePendingRewards(const std::optional<std::vector<Reward>>& rewards) {
    if (!rewards || rewards->empty()) return Log::Info("No pending rewards found.");
    Log::Info("Queueing {} rewards for processing", rewards->size());
    for (const Reward& reward : *rewards) {
        // The insertion succeeds only for a token not yet in the set. If A is being claimed and
        // the server lists A and B, only B is queued.
        if (takenTokens_.insert(reward.tracking_token).second) _pendingRewards.push_back(reward);
    }
    // A running routine checks the queue again after each reward, so it also picks up what was
    // just added. Starting a second one would break the one-at-a-time order.
    if (!processing_.IsRunning()) processing_ = StartRoutine(ProcessRewards());
}

Routine RewardManager::ProcessRewards() {
    while (!_pendingRewards.empty()) {
        // Taken out of the queue before the wait below, during which more rewards may be added.
        const Reward reward = std::move(_pendingRewards.front());
        _pendingRewards.pop_front();
        SafeLog::Info("Processing reward: {} from campaign: {}", reward.reward_item_id, reward.campaign_id);
        GrantRewardToPlayer(reward.reward_item_id);
        co_await TryMarkRewardAsClaimed(reward, claimAttempts);
    }
    Log::Info("Finished processing all rewards");
}

void RewardManager::GrantRewardToPlayer(const std::string& rewardItemId) {
    SafeLog::Info("Granting reward to player: {}", rewardItemId);
    if (rewardItemId == "ITWORKS") {
        Log::Info("¡La recompensa funciona!");
    } else {
        SafeLog::Warning("Unknown reward type: {}", rewardItemId);
    }
}

// Each attempt goes through SendRequest, which itself sends up to 3 times with waits of 1.5 and 3
// seconds. Three failed attempts therefore mean up to 9 sends and 3 * 4.5 + 2 * 1 = 15.5 seconds
// of waiting. The reward is a copy, so it lives as long as the routine.
Routine RewardManager::TryMarkRewardAsClaimed(Reward reward, int maxRetries) {
    for (int attempt = 1; attempt <= maxRetries; ++attempt) {
        SafeLog::Info("Attempt {} to mark reward {} as claimed", attempt, reward.reward_item_id);
        bool claimed = false;
        co_await _trackingService.MarkRewardAsClaimedRoutine(reward.tracking_token, [&](bool ok) { claimed = ok; });
        if (claimed) {
            SafeLog::Info("Successfully marked reward {} as claimed", reward.reward_item_id);
            // The token stays in the set, so a list fetched before the claim cannot queue the
            // reward again.
            co_return OnRewardClaimed.Raise(reward.reward_item_id);
        }
        if (attempt == maxRetries) break;
        Log::Info("Waiting before retry {}...", attempt + 1);
        co_await WaitSeconds(claimRetrySeconds);
    }
    SafeLog::Error("Failed to mark reward {} as claimed after {} attempts", reward.reward_item_id, maxRetries);
    // Forgetting the token lets a later check queue this reward anew.
    takenTokens_.erase(reward.tracking_token);
}

void RewardUI::Describe(Fields& fields) {
    fields.Required("objectToEnableOnReward", objectToEnableOnReward);
    fields("claimButton", claimButton_);
}

void RewardUI::OnStart() {
    if (claimButton_) claimButton_->Require<Button>().clicked.Subscribe(this, &RewardUI::OnClaimRewardsButtonClick);
    // Only looks for a manager and, unlike Instance, creates none. It looks once, so a manager
    // made later is not noticed and the button then just logs an error.
    _rewardManager = Scenes::Find<RewardManager>();
    if (_rewardManager) _rewardManager->OnRewardClaimed.Subscribe(this, &RewardUI::HandleRewardClaimed);
}

void RewardUI::OnClaimRewardsButtonClick() {
    if (!_rewardManager) return Log::Error("RewardManager not found in scene!");
    _rewardManager->CheckAndClaimPendingRewards();
}

// Runs for a claim started from anywhere, whatever the item, since the event belongs to the
// manager.
void RewardUI::HandleRewardClaimed(const std::string& rewardItemId) {
    SafeLog::Info("UI: Reward claimed: {}", rewardItemId);
    objectToEnableOnReward->SetActive(true);
}

}  // namespace ZCrosspromo
