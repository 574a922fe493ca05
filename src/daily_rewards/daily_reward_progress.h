#pragma once

#include "daily_rewards/rewards.h"
#include "framework/utils/data_structures.h"
#include "framework/utils/time_utils.h"

namespace Zavrolen::DailyRewards {

inline constexpr int calendarDays = 7;

/// How far the player has come. Every operation has changed all its values before it raises its first event.
class DailyRewardProgress : public Object {
public:
    DailyRewardProgress();
    DailyRewardProgress(int currentDay, bool claimed, Utils::Date claimedDate, int maxDays,
                        std::vector<std::string> claimedRewards);

    /// From 1. The day after the last is final.
    int CurrentDay() const { return currentDay_; }
    bool Claimed() const { return claimed_; }
    /// In UTC, so that it stays the same instant when the player changes time zone.
    Utils::Date ClaimedDate() const { return claimedDate_; }
    const std::vector<std::string>& ClaimedRewards() const { return claimedRewards_; }

    bool Available() const { return currentDay_ < maxDays_ || (currentDay_ == maxDays_ && !claimed_); }
    bool IsNewDay() const;
    /// Until the next local midnight; zero once the calendar is finished.
    std::chrono::seconds NextRewardTime() const;
    bool CanBeClaimed(int day) const { return day == currentDay_ && !claimed_; }
    bool IsClaimedThisDay(int day) const { return day < currentDay_ || (day == currentDay_ && claimed_); }

    void ClaimReward();
    void ClaimReward(const std::string& rewardId, int day);
    void AdvanceDay();
    void Reset();
    /// Makes today's reward count as claimed yesterday.
    void ForceNewDay();

    /// These raise nothing.
    void SetCurrentDay(int day) { currentDay_ = day; }
    void SetClaimed(bool claimed) { claimed_ = claimed; }
    void SetClaimedDate(Utils::Date date) { claimedDate_ = date; }
    void SetClaimedRewardInDay(int index, std::string id) { claimedRewards_.at(index) = std::move(id); }

    Event<int> OnCurrentDayChanged;
    Event<bool> OnClaimed;
    Event<Utils::Date> OnClaimedDate;
    /// The day's index, from 0, and the reward's id.
    Event<int, const std::string&> OnSetClaimedReward;

private:
    int currentDay_;
    bool claimed_;
    Utils::Date claimedDate_;
    int maxDays_;
    std::vector<std::string> claimedRewards_;
};

/// The progress, behind a switch that can take the calendar away.
class DailyRewardState : public Object {
public:
    void Describe(Fields& fields) { fields.Inject(progress); }

    bool Available() const { return interruptor.State && progress->Available(); }
    void TurnOn() { interruptor.TurnOn(); }
    void TurnOff() { interruptor.TurnOff(); }

    Ref<DailyRewardProgress> progress;
    Utils::Switch interruptor = Utils::Switch::On();
};

struct DailyRewardsStatistics : Object {
    static DailyRewardsStatistics& Get();

    /// Whether the calendar came up by itself at start-up.
    bool FromStartup = false;
};

class IRewardRefresh {
public:
    virtual ~IRewardRefresh() = default;
    virtual void Refresh() = 0;
};

/// The views that follow the progress. One that is destroyed drops out.
class RewardRefreshers : public Object {
public:
    void Add(Ref<IRewardRefresh> refresher);
    void RefreshAll() const;

private:
    std::vector<Ref<IRewardRefresh>> refreshers_;
};

struct RewardHandlers : Object {
    std::vector<Ref<IRewardHandler>> handlers;
};

/// Changes the progress, then refreshes the views.
class RewardUseCase : public Object {
public:
    void Describe(Fields& fields);

protected:
    Ref<DailyRewardProgress> progress;
    Ref<RewardRefreshers> refreshers;
};

class UpdateCurrentDay : public RewardUseCase {
public:
    void Run(int day);
};

class AdvanceDay : public RewardUseCase {
public:
    /// By one day, however many have passed since the claim.
    void Run();
};

class ClaimDailyReward : public RewardUseCase {
public:
    void Describe(Fields& fields);
    /// False, and nothing happens, when the day has no reward.
    bool Execute();

private:
    Ref<IDailyRewardRepository> repository_;
    Ref<RewardHandlers> handlers_;
};

}  // namespace Zavrolen::DailyRewards
