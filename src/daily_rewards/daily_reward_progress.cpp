/*
 * Keeps a player's place in a calendar of daily rewards and lets the views follow it. A claim
 * marks the current day and stores the moment; once the local date has moved past that moment,
 * AdvanceDay::Run opens the next day. The use cases change the injected progress first and refresh
 * the views afterwards, while other listeners hear of changes through the progress object's
 * events.
 */
#include "daily_rewards/daily_reward_progress.h"

#include "engine/core/runtime.h"

namespace Zavrolen::DailyRewards {

namespace chrono = std::chrono;
namespace TimeUtils = Utils::TimeUtils;

DailyRewardProgress::DailyRewardProgress()
    : DailyRewardProgress(1, false, TimeUtils::earliestDate, calendarDays, std::vector<std::string>(calendarDays)) {}

DailyRewardProgress::DailyRewardProgress(int currentDay, bool claimed, Utils::Date claimedDate, int maxDays,
                                         std::vector<std::string> claimedRewards)
    : currentDay_(currentDay),
      claimed_(claimed),
      claimedDate_(claimedDate),
      maxDays_(maxDays),
      claimedRewards_(std::move(claimedRewards)) {}

// Compares calendar dates in local time, not elapsed hours: a claim at 23:50 makes a new day ten
// minutes later. While nothing is claimed the answer is false, so an unclaimed day waits for the
// player.
bool DailyRewardProgress::IsNewDay() const {
    return claimed_ && chrono::floor<chrono::days>(TimeUtils::LocalNow()) >
                           chrono::floor<chrono::days>(TimeUtils::ToLocal(claimedDate_));
}

chrono::seconds DailyRewardProgress::NextRewardTime() const {
    if (!Available()) return {};
    return chrono::floor<chrono::seconds>(TimeUtils::NextLocalMidnight() - TimeUtils::LocalNow());
}

void DailyRewardProgress::ClaimReward() {
    claimed_ = true;
    claimedDate_ = TimeUtils::UtcNow();
    OnClaimed.Raise(true);
    OnClaimedDate.Raise(claimedDate_);
}

// The reward's slot is written first, because at() throws for a day outside the list, and then
// nothing has changed or been raised. Day 3 goes to index 2.
void DailyRewardProgress::ClaimReward(const std::string& rewardId, int day) {
    SetClaimedRewardInDay(day - 1, rewardId);
    ClaimReward();
    OnSetClaimedReward.Raise(day - 1, rewardId);
}

void DailyRewardProgress::AdvanceDay() {
    claimed_ = false;
    OnCurrentDayChanged.Raise(++currentDay_);
    OnClaimed.Raise(false);
}

void DailyRewardProgress::Reset() {
    currentDay_ = 1;
    claimed_ = false;
    claimedRewards_.assign(maxDays_, "");
    OnCurrentDayChanged.Raise(currentDay_);
    OnClaimed.Raise(false);
    for (int index = 0; index < maxDays_; ++index) OnSetClaimedReward.Raise(index, "");
}

// The day number stays as it is and is raised only so that listeners refresh; the step to the next
// day is left to AdvanceDay::Run.
void DailyRewardProgress::ForceNewDay() {
    claimed_ = true;
    claimedDate_ = TimeUtils::UtcNow() - chrono::days(1);
    OnCurrentDayChanged.Raise(currentDay_);
    OnClaimed.Raise(true);
    OnClaimedDate.Raise(claimedDate_);
}

DailyRewardsStatistics& DailyRewardsStatistics::Get() {
    return Runtime::Get<DailyRewardsStatistics>();
}

void RewardRefreshers::Add(Ref<IRewardRefresh> refresher) {
    // Dead references are dropped here, since RefreshAll is const and only skips them.
    std::erase_if(refreshers_, std::logical_not());
    refreshers_.push_back(std::move(refresher));
}

void RewardRefreshers::RefreshAll() const {
    // A copy, because one view may show another for the first time, which then joins.
    for (const Ref<IRewardRefresh>& refresher : std::vector(refreshers_)) {
        if (refresher) refresher->Refresh();
    }
}

void RewardUseCase::Describe(Fields& fields) {
    fields.Inject(progress);
    fields.Inject(refreshers);
}

void UpdateCurrentDay::Run(int day) {
    progress->SetCurrentDay(day);
    refreshers->RefreshAll();
}

void AdvanceDay::Run() {
    if (!progress->IsNewDay()) return;
    progress->AdvanceDay();
    refreshers->RefreshAll();
}

void ClaimDailyReward::Describe(Fields& fields) {
    RewardUseCase::Describe(fields);
    fields.Inject(repository_);
    fields.Inject(handlers_);
}

bool ClaimDailyReward::Execute() {
    const int day = progress->CurrentDay();
    const std::shared_ptr<IReward> reward = repository_->GetRewardForDay(day);
    if (!reward) return false;

    // Only the first handler that accepts the reward gets it. If none does, the day still counts
    // as claimed.
    for (const Ref<IRewardHandler>& handler : handlers_->handlers) {
        if (!handler || !handler->CanHandle(*reward)) continue;
        handler->Handle(*reward);
        break;
    }
    progress->ClaimReward(reward->Id(), day);
    refreshers->RefreshAll();
    return true;
}

}  // namespace Zavrolen::DailyRewards
