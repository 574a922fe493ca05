/*
 * Connects the daily rewards to the container, the save data and the update loop. The installer
 * turns the configured rewards into a DailyRewardConfig and binds the progress with the use cases
 * that work on it. The listener loads saved values through setters that raise no events, then
 * writes the whole state back whenever the progress raises one. A hook asks on start and on update
 * whether the next day has come.
 */
#include "daily_rewards/daily_reward_types.h"

#include "daily_rewards/daily_reward_progress.h"
#include "engine/injection/container.h"
#include "engine/scene/type_registry.h"
#include "framework/save/data_saver_listener.h"
#include "framework/utils/hook.h"

namespace Zavrolen::DailyRewards {

namespace Local = Data::Local;
namespace TimeUtils = Utils::TimeUtils;

class DailyRewardInstaller : public Installer {
public:
    void Describe(Fields& fields) override { fields.Required("rewardConfig", rewardConfig_); }

    void InstallBindings(Container& container) override {
        container.BindLazy<DailyRewardProgress, DailyRewardProgress>();
        container.BindInstance<DailyRewardConfig>(GetConfig());
        container.BindLazy<RewardHandlers, RewardHandlers>();
        container.BindLazy<RewardRefreshers, RewardRefreshers>();
        container.BindLazy<DailyRewardRepository, IDailyRewardRepository>();
        container.BindLazy<DailyRewardState, DailyRewardState>();
        container.BindLazy<ClaimDailyReward, ClaimDailyReward>();
        container.BindLazy<AdvanceDay, AdvanceDay>();
        container.BindLazy<UpdateCurrentDay, UpdateCurrentDay>();
    }

private:
    struct Settings {
        void Describe(Fields& fields) {
            fields("idConfig", idConfig);
            fields.Required("rewards", rewards);
            // An eighth reward would be found by GetRewardForDay and given to its handler, but
            // ClaimReward would then throw on index 7, as the progress has seven slots.
            fields.Expect(rewards.size() <= calendarDays, "rewards", "no more rewards than the calendar has days");
        }

        std::string idConfig;
        std::vector<RewardConfig> rewards;
    };

    // Both fields are assigned afresh, so a second call does not add the rewards twice.
    DailyRewardConfig& GetConfig() {
        config_.Id = rewardConfig_.idConfig;
        config_.Rewards = RewardsOf(rewardConfig_.rewards);
        return config_;
    }

    Settings rewardConfig_;
    DailyRewardConfig config_;
};

/// Restores the progress from the save data, and saves it after every change.
class DailyRewardProgressSaverListener : public Local::DataSaverListener, public Data::Cloud::ICloudMergeable {
public:
    void Describe(Fields& fields) override {
        DataSaverListener::Describe(fields);
        fields.Required("currentDayParameter", currentDayParameter_);
        fields.Required("claimParameter", claimParameter_);
        fields.Required("currentClaimedDateParameter", currentClaimedDateParameter_);
        fields.Inject(progress_);
        fields.Inject(updateCurrentDay_);
    }

    // Uses the silent setters because events would call Persist and save a half-loaded state. A
    // date that cannot be parsed becomes earliestDate, so a saved claim then counts as made on an
    // earlier day. rewardsData_ must be filled before, or at() throws.
    void Refresh() override {
        const auto claimedDate = TimeUtils::ParseRoundTrip(currentClaimedDateParameter_->GetValue());
        progress_->SetClaimed(claimParameter_->GetValue());
        progress_->SetClaimedDate(claimedDate.value_or(TimeUtils::earliestDate));
        for (int i = 0; i < calendarDays; ++i) progress_->SetClaimedRewardInDay(i, rewardsData_.at(i)->Content());
        // Last, because it refreshes the views.
        updateCurrentDay_->Run(std::clamp(currentDayParameter_->GetValue(), 1, calendarDays + 1));
    }

private:
    static constexpr char rewardsKey[] = "reward_";
    static constexpr char parentRewardsKey[] = "rewards_";

    void Initialized() override {
        zLogger->LogWithTitle("CLOUD", "Initialized DailyRewardProgressSaverListener", Utils::LoggerColor::BLUE);
        const auto rewardsParent = localDataModuleManager->GetParentData(parentRewardsKey, Group());

        // Run refreshes the views, so Reset and ForceNewDay reach them without a use case of their
        // own. It sets the same day again, which raises nothing and so cannot loop.
        progress_->OnCurrentDayChanged.Subscribe(this, [this](int day) {
            updateCurrentDay_->Run(day);
            Persist();
        });
        progress_->OnClaimed.Subscribe(this, [this](bool) { Persist(); });
        progress_->OnClaimedDate.Subscribe(this, [this](Utils::Date) { Persist(); });
        progress_->OnSetClaimedReward.Subscribe(this, [this](int, const std::string&) { Persist(); });

        Bind(*currentDayParameter_, 1, Group());
        Bind(*claimParameter_, false, Group());
        Bind(*currentClaimedDateParameter_, "", Group());
        // Gives the labels reward_0 to reward_6, one for each index of ClaimedRewards. The list
        // must be complete before Refresh reads it.
        for (int i = 0; i < calendarDays; ++i) {
            const std::string label = rewardsKey + std::to_string(i);
            rewardsData_.push_back(localDataModuleManager->GetData(label, std::string(), rewardsParent.get()));
        }
        Refresh();
    }

    /// All values every time: a crash between two saves of one change must not leave a new day with an old claim.
    void Persist() {
        // A claim with a reward id raises three events and so saves three times; the first save
        // already holds the new claim, date and id.
        const Utils::Date date = progress_->ClaimedDate();
        currentDayParameter_->SetValue(progress_->CurrentDay(), false);
        claimParameter_->SetValue(progress_->Claimed(), false);
        currentClaimedDateParameter_->SetValue(date == TimeUtils::earliestDate ? "" : TimeUtils::ToRoundTrip(date),
                                               false);
        for (int i = 0; i < calendarDays; ++i) rewardsData_[i]->SetValue(progress_->ClaimedRewards()[i], false);
        localDataSaver->SaveLocalData();
    }

    Asset<Local::LocalDataParameterIntAsset> currentDayParameter_;
    Asset<Local::LocalDataParameterBoolAsset> claimParameter_;
    Asset<Local::LocalDataParameterStringAsset> currentClaimedDateParameter_;
    Local::LocalDataList<std::string> rewardsData_;
    Ref<DailyRewardProgress> progress_;
    Ref<UpdateCurrentDay> updateCurrentDay_;
};

// Run returns at once unless a claimed day has passed, and advancing clears the claim, so a change
// of date moves the calendar by one day, not by one per update.
class CheckToAdvanceDayOnUpdate : public Utils::Hook<AdvanceDay> {
    void OnStart() override { service->Run(); }
    void OnUpdate() override { service->Run(); }
};

void RegisterDailyRewardTypes(TypeRegistry& types) {
    types.Add<DailyRewardInstaller, DailyRewardProgressSaverListener, CheckToAdvanceDayOnUpdate>();
    RegisterCalendarViews(types);
}

}  // namespace Zavrolen::DailyRewards
