/*
 * Leads the player from the splash video through the age question to the menu, and from there into
 * a run. The splash hands over to TransitionManager, which picks up the scene change. Showing the
 * age popup suspends the caller on a completion source that Hide resolves, so what follows can
 * rely on the question having been closed. The menu asks for the age if it must, then requests its
 * launch interstitial.
 */
#include "game/flow/start_up.h"

#include <cmath>

#include "cloud/analytics/analytics_manager.h"
#include "crosspromo/contracts.h"
#include "engine/device/device.h"
#include "engine/device/links.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/ui.h"
#include "engine/video/video_player.h"
#include "game/ads/ads_manager.h"
#include "game/flow/external_links.h"
#include "game/flow/game_manager.h"
#include "game/flow/persistence.h"
#include "game/flow/setting_keys.h"
#include "game/flow/transition_manager.h"

namespace Game {
namespace {

using Zavrolen::Data::Cloud::Analytics::telemetryService;

constexpr float logoFadeSeconds = 0.05f;
constexpr float interstitialRetrySeconds = 0.1f;
constexpr int noAge = -1;

void OpenOwnOrConfigured(const std::string& url, ExternalLink link) {
    if (url.empty()) {
        OpenLink(link);
    } else {
        Links::Open(url);
    }
}

}  // namespace

void LogoBehaviour::Describe(Fields& fields) {
    fields.Required("vp", vp);
    fields.Inject(analyticsManager);
}

void LogoBehaviour::OnStart() {
    vp->endReached.Subscribe(this, &LogoBehaviour::Finish);
    vp->errorReceived.Subscribe(this, [this](const std::string& message) {
        Log::Warning("[VideoPlayer] Play Movie Error: {}", message);
        Finish();
    });
    vp->prepared.Subscribe(this, [this] {
        analyticsManager->LogEvent("Screen_Splash", {telemetryService});
        vp->Play();
    });
    // Comes after the subscriptions, so that neither readiness nor an error can be missed. A
    // failed video ends in Finish too and cannot hold up the launch.
    vp->Prepare();
}

void LogoBehaviour::Finish() {
    object().SetActive(false);
    // A GameManager that already exists makes the configuration scene unnecessary, so the way
    // leads straight to the menu.
    const int next = GameManager::instance ? BuildIndex::menu : BuildIndex::configuration;
    TransitionManager::instance->FadeOut(next, logoFadeSeconds);
}

bool AgePopup::IsAgeStored() {
    return StoredSettings::GetInt(SettingKeys::age, noAge) != noAge;
}

void AgePopup::Describe(Fields& fields) {
    fields.Required("popup", popup);
    fields.Required("ageSlider", ageSlider);
    fields.Required("ageText", ageText);
    fields.Required("alert", alert);
    fields.Required("background", background);
    fields.Required("agreeButton", agreeButton);
    fields("userAgreementButton", userAgreementButton);
    fields("privacyButton", privacyButton);
    fields("startAge", startAge);
    fields("userAgreementUrl", userAgreementUrl);
    fields("privacyPolicyUrl", privacyPolicyUrl);
}

void AgePopup::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
    ageSlider->SetValue(static_cast<float>(startAge));
    // Called by hand because the slider is subscribed to only afterwards; without it the text
    // would not show the starting age.
    OnUpdateAge(static_cast<float>(startAge));
    ageSlider->valueChanged.Subscribe(this, &AgePopup::OnUpdateAge);
    agreeButton->clicked.Subscribe(this, &AgePopup::ClickAgreeButton);
    if (userAgreementButton) userAgreementButton->clicked.Subscribe(this, &AgePopup::ClickUserAgreement);
    if (privacyButton) privacyButton->clicked.Subscribe(this, &AgePopup::ClickPrivacy);
}

// Calls must not overlap: each one puts a fresh completion source in tcs, replacing the one
// before.
Task<> AgePopup::Show(bool darkBackground) {
    popup->SetActive(true);
    if (darkBackground) background->color = Color::black;
    co_await tcs.emplace().task();
    // Emptied so that a Hide with nobody waiting just closes the popup.
    tcs.reset();
}

void AgePopup::Hide() {
    popup->SetActive(false);
    if (tcs) tcs->TrySetResult(true);
}

void AgePopup::OnUpdateAge(float age) {
    alert->SetActive(false);
    ageText->SetText(fmt::format("{}", age));
}

void AgePopup::ClickAgreeButton() {
    // The starting age itself is refused: with startAge 1, a slider at 1 raises the alert and one
    // at 2 is accepted. A refusal leaves the popup open and its caller waiting.
    if (ageSlider->value() <= static_cast<float>(startAge)) {
        alert->SetActive(true);
        return;
    }
    // Rounds to the nearest whole year, so 17.6 is stored as 18.
    StoredSettings::SetInt(SettingKeys::age, static_cast<int>(std::nearbyint(ageSlider->value())));
    Hide();
}

void AgePopup::ClickUserAgreement() {
    OpenOwnOrConfigured(userAgreementUrl, ExternalLink::userAgreement);
}

void AgePopup::ClickPrivacy() {
    OpenOwnOrConfigured(privacyPolicyUrl, ExternalLink::privacy);
}

void FirstMenuController::Describe(Fields& fields) {
    fields.Required("versionText", versionText);
    fields.Inject(campaignManager);
    fields.Inject(analyticsManager);
}

void FirstMenuController::OnCreate() {
    // Time may have been stopped before the menu loaded, and the scale outlasts the scene.
    Time::SetScale(1);
    instance = this;
    versionText->SetText("V " + Application::Version());
    Greet();
}

Task<> FirstMenuController::Greet() {
    // With directToPlayFirstSession the configuration scene has already asked. Otherwise the
    // answer is awaited, so that the interstitial does not come up over the popup.
    if (!TransitionManager::instance->directToPlayFirstSession && !AgePopup::IsAgeStored()) {
        co_await AgePopup::instance->Show(false);
    }
    campaignManager->ShowInterstitial("LAUNCH");
}

void FirstMenuController::OnLoadGame(float fadeOutDuration) {
    analyticsManager->LogEvent("Screen_Gameplay", {telemetryService});
    Time::SetScale(1);
    GameManager::instance->LoadGameScene(fadeOutDuration);
}

// Tries again every 0.1 real seconds until an ad was shown or the menu is no longer the current
// scene; leaving the menu is what stops a fruitless search.
Task<> FirstMenuController::ShowStartInterstitial() {
    while (GameManager::CurrentScene() == GameScene::MENU) {
        if (co_await AdsManager::instance->ShowAd_IV("STARTUP")) break;
        co_await WaitRealSeconds(interstitialRetrySeconds);
    }
}

}  // namespace Game
