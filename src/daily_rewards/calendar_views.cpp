/*
 * Components that show the daily reward calendar and pass the player's clicks on to the reward
 * services. Views derived from RewardView put themselves on a shared list of refreshers when
 * created, and redraw from the injected progress in Refresh, both when enabled and when the list
 * calls them. The claim button runs the claim and logs it, without touching the views itself. The
 * rest open the window, count down to the next reward, reload the repository or switch the
 * calendar on and off. RegisterCalendarViews makes the concrete components known to the engine.
 */
#include "cloud/analytics/analytics_manager.h"
#include "daily_rewards/daily_reward_progress.h"
#include "daily_rewards/daily_reward_types.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "framework/utils/hook.h"

// Only content names these components, so they need no header.
namespace Zavrolen::DailyRewards {

namespace Analytics = Data::Cloud::Analytics;

/// Shows the progress when it is enabled and after every change.
class RewardView : public Component, public IRewardRefresh {
public:
    // An override has to call this first, or the progress that its Refresh reads is never
    // injected.
    void Describe(Fields& fields) override {
        fields.Inject(progress);
        fields.Inject(refreshers_);
    }

protected:
    // Joins the list once, at creation. Joining on enable would add the view again each time it is
    // shown, and a class that overrides this has to call it to be refreshed after a claim.
    void OnCreate() override { refreshers_->Add(this); }
    void OnEnable() override { Refresh(); }

    Ref<DailyRewardProgress> progress;

private:
    Ref<RewardRefreshers> refreshers_;
};

// One day of the calendar: the prize with its amount, a mark once it is claimed and, if the
// content has one, a mark while it can be claimed.
class DailyRewardCell : public RewardView {
public:
    void Describe(Fields& fields) override {
        RewardView::Describe(fields);
        fields.Required("day", day_);
        fields.Required("prizeIcon", prizeIcon_);
        fields.Required("claimedIcon", claimedIcon_);
        fields.Required("prizeQtyText", prizeQtyText_);
        fields("dueIcon", dueIcon_);
        fields.Inject(repository_);
    }

    void Refresh() override {
        // The list may call between creation and the first enable, when no reward has been read
        // yet. The cell then keeps what it shows.
        if (!reward_) return;
        prizeIcon_->sprite = reward_->Icon();
        prizeQtyText_->SetText(std::to_string(reward_->Amount()));
        claimedIcon_->SetActive(progress->IsClaimedThisDay(day_));
        if (dueIcon_) dueIcon_->SetActive(progress->CanBeClaimed(day_));
    }

private:
    // Replaces the base version, so it has to call Refresh itself, and only after the reward is
    // read. Refresh does not read it again: if the repository changes while the cell is enabled,
    // the new prize appears at the next enable.
    void OnEnable() override {
        reward_ = repository_->GetRewardForDay(day_);
        Refresh();
    }

    int day_ = 1;
    Ref<UiImage> prizeIcon_;
    Ref<SceneObject> claimedIcon_;
    Ref<SceneObject> dueIcon_;
    Ref<Text> prizeQtyText_;
    Ref<IDailyRewardRepository> repository_;
    // Shared ownership keeps the reward valid even if the repository lets go of it.
    std::shared_ptr<IReward> reward_;
};

// Shows either the claim canvas or the timer canvas. Once the reward is claimed the timer is
// enabled, the claim canvas is disabled, and its group stops taking input as well.
class SeeDailyRewardClaimStatusOnRefresh : public RewardView {
public:
    void Describe(Fields& fields) override {
        RewardView::Describe(fields);
        fields.Required("claimCanvas", claimCanvas_);
        fields.Required("claimCanvasGroup", claimCanvasGroup_);
        fields.Required("timerCanvas", timerCanvas_);
    }

    void Refresh() override {
        timerCanvas_->SetEnabled(progress->Claimed());
        claimCanvas_->SetEnabled(!progress->Claimed());
        claimCanvasGroup_->interactable = !progress->Claimed();
    }

private:
    Ref<Canvas> claimCanvas_;
    Ref<CanvasGroup> claimCanvasGroup_;
    Ref<Canvas> timerCanvas_;
};

// Switches two objects in opposition: after a claim the first is on and the second off. Either may
// be left unset, so the component can also drive a single object.
class ToggleOnClaimReward : public RewardView {
public:
    void Describe(Fields& fields) override {
        RewardView::Describe(fields);
        fields("cannotClaimObject", cannotClaimObject_);
        fields("canClaimObject", canClaimObject_);
    }

    void Refresh() override {
        if (cannotClaimObject_) cannotClaimObject_->SetActive(progress->Claimed());
        if (canClaimObject_) canClaimObject_->SetActive(!progress->Claimed());
    }

private:
    Ref<SceneObject> cannotClaimObject_;
    Ref<SceneObject> canClaimObject_;
};

// The two objects are not opposites, for they ask different sources: the first follows
// DailyRewardState and the second DailyRewardProgress. If the state is available while the
// progress is not, both are on.
class ToogleByRewardsAvailable : public RewardView {
public:
    void Describe(Fields& fields) override {
        RewardView::Describe(fields);
        fields.Required("objectAtAvailable", objectAtAvailable_);
        fields("objectAtFinished", objectAtFinished_);
        fields.Inject(state_);
    }

    void Refresh() override {
        objectAtAvailable_->SetActive(state_->Available());
        if (objectAtFinished_) objectAtFinished_->SetActive(!progress->Available());
    }

private:
    Ref<SceneObject> objectAtAvailable_;
    Ref<SceneObject> objectAtFinished_;
    Ref<DailyRewardState> state_;
};

class UpdateTimerForNextRewardView : public Utils::Hook<DailyRewardProgress> {
public:
    void Describe(Fields& fields) override {
        Hook::Describe(fields);
        fields.Required("timeRemainingText", timeRemainingText_);
    }

private:
    // At 60 frames a second the text is rebuilt twice a second, which is enough for a countdown
    // and spares the work in the other frames.
    static constexpr int framesBetweenUpdates = 30;

    // Shows the time at once. A view enabled at frame 61 would otherwise keep its old text until
    // frame 90, the next multiple of 30.
    void OnEnable() override { Show(); }

    void OnUpdate() override {
        if (Time::Frame() % framesBetweenUpdates == 0) Show();
    }

    void Show() {
        timeRemainingText_->SetText(Utils::TimeUtils::TimeLeftDigitalFormat(service->NextRewardTime().count()));
    }

    Ref<Text> timeRemainingText_;
};

class ClaimDailyRewardButton : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Required("claimButton", claimButton_);
        fields.Inject(claim_);
        fields.Inject(progress_);
        fields.Inject(analytics_);
    }

private:
    void OnCreate() override { claimButton_->clicked.Subscribe(this, &ClaimDailyRewardButton::Claim); }

    // Nothing is logged when Execute reports that the claim did not happen. The day is read after
    // the claim, so the event carries what the progress says by then.
    void Claim() {
        if (!claim_->Execute()) return;
        const Analytics::EventParameters parameters = {
            {"Daily_Rewards_Placement", DailyRewardsStatistics::Get().FromStartup ? "Startup" : "Menu"},
            {"Daily_Rewards_Claim_Day", progress_->CurrentDay()}};
        // The event is addressed to the backend service alone.
        analytics_->LogEvent("Daily_Rewards_Claim", parameters, {Analytics::backendService});
    }

    Ref<Button> claimButton_;
    Ref<ClaimDailyReward> claim_;
    Ref<DailyRewardProgress> progress_;
    Ref<Analytics::AnalyticsManager> analytics_;
};

// Subscribes at creation rather than on enable, so enabling the component again does not add a
// second handler.
class DailyRewardWindow : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Required("window", window_);
        fields.Required("openButton", openButton_);
        fields.Required("closeButton", closeButton_);
    }

private:
    void OnCreate() override {
        openButton_->clicked.Subscribe(this, [this] { window_->SetActive(true); });
        closeButton_->clicked.Subscribe(this, [this] { window_->SetActive(false); });
    }

    Ref<SceneObject> window_;
    Ref<Button> openButton_;
    Ref<Button> closeButton_;
};

// Reloads the rewards each time it is enabled. A cell enabled earlier holds on to the reward that
// it read then, so the order of enabling matters.
class RefreshRepositoryOnEnable : public Utils::Hook<IDailyRewardRepository> {
    void OnEnable() override { service->Refresh(); }
};

/// Switches the calendar on when its button is pressed.
class BuildDailyRewards : public Utils::Hook<DailyRewardState> {
public:
    void Describe(Fields& fields) override {
        Hook::Describe(fields);
        fields.Required("button", button_);
    }

private:
    // The member is virtual, so the click reaches the override of a derived class;
    // DeactivateBuildDailyRewards relies on this and subscribes to nothing itself.
    void OnCreate() override { button_->clicked.Subscribe(this, &BuildDailyRewards::BuildRewards); }
    virtual void BuildRewards() { service->TurnOn(); }

    Ref<Button> button_;
};

// The counterpart, with the same button field and subscription but switching the calendar off.
class DeactivateBuildDailyRewards : public BuildDailyRewards {
    void BuildRewards() override { service->TurnOff(); }
};

// A new component has to be added to this list, as no header declares these classes for other code
// to register. RewardView is left out because it serves only as a base.
void RegisterCalendarViews(TypeRegistry& types) {
    types.Add<DailyRewardCell, SeeDailyRewardClaimStatusOnRefresh, ToggleOnClaimReward, ToogleByRewardsAvailable,
              UpdateTimerForNextRewardView, ClaimDailyRewardButton, DailyRewardWindow, RefreshRepositoryOnEnable,
              BuildDailyRewards, DeactivateBuildDailyRewards>();
}

}  // namespace Zavrolen::DailyRewards
