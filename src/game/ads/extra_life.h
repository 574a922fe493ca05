#pragma once

#include "game/flow/services.h"
#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// An offer that counts down to a rewarded video and can be refused at any time. Its own object is the popup, and is
/// inactive between offers.
class RI_Behaviour : public Component {
public:
    void Describe(Fields& fields) override;

    /// Refuses the offer.
    void Close();
    void HideAd();
    Task<> ShowRewardedVideo() { return Play("EXTRALIFE_RV"); }
    Task<> ShowRewardedInterstitial() { return Play("EXTRALIFE_RI"); }

    Event<> OnAdSuccessEvent;
    Event<> OnAdCanceledEvent;

    Ref<Text> countdownText;
    Ref<Button> closeButton;
    bool useRewardedInterstitial = false;

protected:
    RI_Behaviour() = default;

    virtual void OnShowAd() {}
    virtual void OnSkipAd() {}
    virtual void OnHideAd() {}
    virtual void OnAdFinished() { HideAd(); }
    virtual void OnAdRewarded();
    virtual void OnAdRewardedCallback() {}

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine CountDown();
    Task<> Play(std::string placement);

    /// A text's key, or the text itself.
    std::string countdownKey = "The ad will start in {0} seconds...";
    int countdown = 5;
    int currentCountDown = 0;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
};

class RI_Behaviour_ExtraLife : public RI_Behaviour {};

class RI_AdsManager : public Component {
public:
    static inline Ref<RI_AdsManager> instance;

    void Describe(Fields& fields) override;

    /// True when the reward was earned, false when the player closed the popup.
    Task<bool> ShowExtraLifePopup() { return ShowPopup(extralifeRI); }
    Task<bool> ShowPopup(Ref<RI_Behaviour> popup);

    Ref<RI_Behaviour> extralifeRI;

private:
    void OnCreate() override;
};

}  // namespace Game
