#pragma once

#include "game/flow/services.h"
#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Engine {
class VideoPlayer;
}

namespace Game {

/// Plays the splash video and moves on when it ends or fails.
class LogoBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void Finish();

    Ref<VideoPlayer> vp;
    Ref<AnalyticsManager> analyticsManager;
};

/// Asks the player's age, once. It belongs to the configuration scene and persists, since the menu needs it too.
class AgePopup : public Component {
public:
    static inline Ref<AgePopup> instance;

    static bool IsAgeStored();

    void Describe(Fields& fields) override;

    /// Completes when an age has been accepted.
    Task<> Show(bool darkBackground);
    void Hide();
    void OnUpdateAge(float age);
    void ClickAgreeButton();
    void ClickUserAgreement();
    void ClickPrivacy();

    Ref<SceneObject> popup;
    Ref<Slider> ageSlider;
    Ref<Button> agreeButton;

private:
    void OnCreate() override;

    Ref<Text> ageText;
    Ref<SceneObject> alert;
    Ref<UiImage> background;
    Ref<Button> userAgreementButton, privacyButton;
    /// An accepted age is above this.
    int startAge = 1;
    /// By default those of the services settings.
    std::string userAgreementUrl, privacyPolicyUrl;
    std::optional<CompletionSource<bool>> tcs;
};

class FirstMenuController : public Component {
public:
    static inline Ref<FirstMenuController> instance;

    void Describe(Fields& fields) override;

    /// The play action.
    void OnLoadGame(float fadeOutDuration);
    Task<> ShowStartInterstitial();

private:
    void OnCreate() override;
    Task<> Greet();

    Ref<Text> versionText;
    Ref<ICampaignManager> campaignManager;
    Ref<AnalyticsManager> analyticsManager;
};

}  // namespace Game
