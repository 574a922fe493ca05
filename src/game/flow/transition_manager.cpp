/*
 * Changes scenes behind a veil that fades to black and back. A fade-out remembers its target,
 * darkens the screen, closes the old scene and loads the new one, at once or after a delay; the
 * scene-loaded event then sets up the new scene and fades in. The target and previous scene
 * indices outlive the load and decide splash, text and delay. The simple fades darken and clear
 * the screen without loading anything. At launch it also waits for the app-open ad before the
 * splash goes.
 */
#include "game/flow/transition_manager.h"

#include "ads/ads_contracts.h"
#include "engine/ui/ui.h"
#include "framework/utils/time_adapter.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/persistence.h"
#include "game/flow/start_up.h"
#include "game/ui/select_map_window_controller.h"
#include "game/world/van.h"

namespace Game {
namespace {

constexpr float menuDelayAtStart = 8;
constexpr float menuDelayAfterMap = 2;
constexpr float firstMapDelay = 4;
constexpr float sceneFadeInSeconds = 3;
constexpr float loadingLineFadeSeconds = 0.25f;
constexpr float loadingLineLeadSeconds = 0.5f;
constexpr float messageFadeInSeconds = 0.5f;
constexpr float messageLingerSeconds = 1;
constexpr float messageFadeOutSeconds = 2;
constexpr float headingFadeOutSeconds = 1;
constexpr float pointSeconds = 1;
constexpr int appOpenPollMilliseconds = 500;
constexpr char appOpenPlacement[] = "LAUNCH";

/// The splash covers the way into a run; between later maps there is only a line of text.
bool HasSplash(int sceneIndex) {
    return sceneIndex <= BuildIndex::firstMap;
}

const TextKey& NameKeyOf(int sceneIndex) {
    // Static because the function returns a reference; it stands in for scenes without map data.
    static const TextKey none;
    const MapData* map = SelectMapWindowController::instance->GetMapData(sceneIndex);
    return map ? map->nameKey : none;
}

}  // namespace

void TransitionManager::Describe(Fields& fields) {
    fields.Required("content", content);
    fields.Required("fadeBackground", fadeBackground);
    fields.Required("fadeContent", fadeContent);
    fields.Required("gameplayMessage", gameplayMessage);
    fields.Required("loadingMessage", loadingMessage);
    fields("loadingPoints", loadingPoints);
    fields.Required("splashScreen", splashScreen);
    fields.Required("splashGreyBackground", splashGreyBackground);
    fields.Required("fillImage", fillImage);
    fields("loadingProgressCurve", loadingProgressCurve);
    fields("directToPlayFirstSession", directToPlayFirstSession);
    fields("maxAOADelaySecondsToDisplay", maxAOADelaySecondsToDisplay);
    fields("logEnabled", logEnabled);
    fields.Inject(adsAOADisplayer);
    fields.Inject(timeAdapter);
}

void TransitionManager::OnCreate() {
    instance = this;
    mCanvas = object().Require<Canvas>();
    mCanvas->SetEnabled(false);
    fadeBackground->blocksPresses = false;
    KeepAcrossScenes(*this);
    loadingMessage->object().SetActive(false);
    // Set by hand, since OnSceneLoaded does not record scenes below the menu. The first fade-out
    // thus counts as leaving the logo.
    currentLoadedScene = Scenes::ByIndex(BuildIndex::logo);
}

void TransitionManager::OnEnable() {
    Scenes::Loaded().Subscribe(this, &TransitionManager::OnSceneLoaded);
}

void TransitionManager::OnDisable() {
    Scenes::Loaded().Unsubscribe(this);
}

void TransitionManager::OnUpdate() {
    // A window that stops the game during a fade-in would otherwise stay behind the frozen veil.
    if (!loading || IsCovering() || Time::Scale() > 0) return;
    Tweens::Complete(*fadeContent);
    // Completed last: this tween carries the callback that ends the fade and switches the content
    // off.
    Tweens::Complete(*fadeBackground);
}

bool TransitionManager::IsCovering() const {
    // The flag doubles as the direction of the fade: PrepareFadeOut sets it and PrepareFadeIn
    // clears it, so it also holds during the load in between.
    return fadeBackground->blocksPresses;
}

void TransitionManager::FadeOut(int sceneIndex, float duration) {
    leavingScene.Raise();
    Trace(fmt::format("Start Fade Out to Scene {} with duration = {}", sceneIndex, duration));
    // Must precede PrepareFadeOut, which picks the splash or the line of text by it.
    targetScene = sceneIndex;
    PrepareFadeOut();
    FadeScreen(1, duration, [this] { FinishFadeOut(); });
}

void TransitionManager::FadeIn(float duration) {
    Trace("Start Fade In");
    PrepareFadeIn();
    FadeScreen(0, duration, [this] {
        Trace("Fade In finished");
        content->SetActive(false);
        gameplayMessage->object().SetActive(false);
        mCanvas->SetEnabled(false);
        loading = false;
    });
}

// Leaves targetScene as it was and hides the map message that PrepareFadeOut may have shown.
void TransitionManager::SimpleFadeOut(float duration) {
    PrepareFadeOut();
    gameplayMessage->object().SetActive(false);
    // The line comes up just before black: for a 2 s fade it starts at 1.5 s, is full at 1.75 s
    // and goes at 2 s. Fades shorter than half a second start it at once.
    ShowLoadingMessage(std::max(0.0f, duration - loadingLineLeadSeconds));
    FadeScreen(1, duration, [this] {
        loadingMessage->object().SetActive(false);
        SetActivePoints(0);
    });
}

// Unlike FadeIn, leaves the content active and turns off just the canvas.
void TransitionManager::SimpleFadeIn(float duration) {
    Trace("Start Simple Fade In");
    PrepareFadeIn();
    FadeScreen(0, duration, [this] {
        mCanvas->SetEnabled(false);
        loading = false;
    });
}

// Kills earlier tweens first, so that two fades do not pull at the same alpha. The callback hangs
// on the background alone and so runs once for the pair.
void TransitionManager::FadeScreen(float alpha, float duration, std::function<void()> done) {
    Tweens::Kill(*fadeBackground);
    Tweens::Kill(*fadeContent);
    Tweens::Fade(*fadeContent, alpha, duration);
    Tweens::Fade(*fadeBackground, alpha, duration).OnComplete(std::move(done));
}

void TransitionManager::PrepareFadeOut() {
    mCanvas->SetEnabled(true);
    content->SetActive(true);
    loading = true;
    fadeBackground->blocksPresses = true;
    // A text from the last fade-in may still be waiting to fade, up to 3 s after it began, and
    // would take the new one with it.
    Tweens::Kill(*gameplayMessage);
    Tweens::Kill(*loadingMessage);
    SetActivePoints(0);
    loadingMessage->object().SetActive(false);

    splashScreen->SetActive(HasSplash(targetScene));
    if (HasSplash(targetScene)) {
        fillImage->fillAmount = 0;
        ShowLoadingMessage(0);
    } else {
        ShowGameplayMessage();
    }
}

void TransitionManager::ShowGameplayMessage() {
    // A GamePlayController must exist by now, as this text belongs to the way between maps. A
    // finished game shows no text, a capture has its own, and otherwise the next map is named.
    const GameplayState state = GamePlayController::instance->gameplayState();
    gameplayMessage->object().SetActive(state != GameplayState::GameOver);
    gameplayMessage->color.a = 0;
    if (state == GameplayState::Catched) {
        gameplayMessage->SetText(Localization::Translate("message_captured"));
    } else if (state != GameplayState::GameOver) {
        gameplayMessage->SetText(Localization::Translate("message_nextscene", NameKeyOf(targetScene).Translated()));
    }
    Tweens::Fade(*gameplayMessage, 1, messageFadeInSeconds);
}

void TransitionManager::ShowLoadingMessage(float delay) {
    loadingMessage->object().SetActive(true);
    Tweens::Kill(*loadingMessage);
    Tweens::Fade(*loadingMessage, 1, loadingLineFadeSeconds).Delayed(delay);
    // Stopping the old routine first keeps a repeated call from leaving two loops that both
    // advance the points.
    StopRoutine("AnimatePoints");
    StartRoutine("AnimatePoints", AnimatePoints());
}

void TransitionManager::SetActivePoints(int count) {
    activePoints = count;
    for (int index = 0; const Ref<Text>& point : loadingPoints) point->SetEnabled(index++ < count);
}

Routine TransitionManager::AnimatePoints() {
    while (content->active()) {
        co_await WaitRealSeconds(pointSeconds);
        // The modulus is one above the number of points, to make room for none: three points run
        // 1, 2, 3, 0. An empty list stays at 0.
        SetActivePoints((activePoints + 1) % (static_cast<int>(loadingPoints.size()) + 1));
    }
}

void TransitionManager::PrepareFadeIn() {
    mCanvas->SetEnabled(true);
    // Presses get through from the start of the fade-in, not from its end.
    fadeBackground->blocksPresses = false;

    if (HasSplash(targetScene)) {
        Tweens::Fade(*loadingMessage, 0, loadingLineFadeSeconds);
    } else if (gameplayMessage->object().activeSelf()) {
        // One second of rest and two of fading end together with the 3 s scene fade-in.
        Tweens::Fade(*gameplayMessage, 0, messageFadeOutSeconds).Delayed(messageLingerSeconds);
    } else if (!GameManager::instance->gameover && VanTravelController::instance->leaving) {
        gameplayMessage->object().SetActive(true);
        gameplayMessage->color.a = 1;
        gameplayMessage->SetText(fmt::format("Rumbo {0}", NameKeyOf(targetScene)));
        Tweens::Fade(*gameplayMessage, 0, headingFadeOutSeconds).Delayed(messageLingerSeconds);
    }
}

void TransitionManager::FinishFadeOut() {
    Trace("Fade Out finished");
    const int leaving = currentLoadedScene.buildIndex;
    // Whatever goes wrong in the old scene, the player must not be left behind a black screen.
    Log::Guarded(*this, [leaving] {
        if (leaving == BuildIndex::menu) GameManager::instance->OnMenuSceneFinished();
        if (leaving >= BuildIndex::firstMap) GameManager::instance->OnGameplaySceneFinished();
    });
    previousScene = leaving;

    if (targetScene == BuildIndex::menu) {
        // A previous scene before the first map means the game is still starting, which gives 8 s
        // instead of 2 s.
        const float delay = previousScene < BuildIndex::firstMap ? menuDelayAtStart : menuDelayAfterMap;
        StartRoutine(LoadSceneDelayed(targetScene, delay));
    } else if (targetScene == BuildIndex::firstMap && !std::exchange(skipLoadSceneDelay, false)) {
        // The skip flag is read, and cleared, only when the first map is the target, so it spares
        // one delay. A skipped delay falls through to the immediate load below.
        StartRoutine(LoadSceneDelayed(targetScene, firstMapDelay));
    } else if (targetScene > BuildIndex::logo) {
        LoadScene(targetScene);
    }
}

void TransitionManager::LoadScene(int sceneIndex) {
    Trace(fmt::format("Load scene {0}", sceneIndex));
    Scenes::Load(sceneIndex);
}

Routine TransitionManager::LoadSceneDelayed(int sceneIndex, float delay) {
    Trace(fmt::format("Load scene {0} after {1}s of delay", sceneIndex, delay));
    co_await WaitSeconds(delay);
    if (sceneIndex == BuildIndex::firstMap && FirstMenuController::instance) {
        // Not awaited: the load follows directly, and the search for an ad ends by itself once the
        // menu is gone.
        FirstMenuController::instance->ShowStartInterstitial();
    }
    Trace(fmt::format("Load scene {0} delayed", sceneIndex));
    Scenes::Load(sceneIndex);
}

Task<> TransitionManager::OnSceneLoaded(SceneInfo scene) {
    Trace("Loaded scene is " + scene.name);
    if (scene.buildIndex == BuildIndex::configuration) co_await OnConfigurationLoaded();
    if (scene.buildIndex < BuildIndex::menu) co_return;

    currentLoadedScene = scene;
    Trace(fmt::format("Previous scene index = {}", previousScene));
    Trace(fmt::format("Current scene index = {}", scene.buildIndex));
    if (scene.buildIndex == BuildIndex::menu) {
        GameManager::instance->OnMenuSceneLoaded();
        // Awaited before the fade-in, so the app-open ad gets its chance while the splash still
        // covers the menu. On later visits it returns without waiting.
        co_await FinishSplash();
    } else {
        // Guarded so that a failure while setting up the map still reaches the fade-in below.
        Log::Guarded(*this, [] { GameManager::instance->OnGameplaySceneLoaded(); });
    }
    FadeIn(sceneFadeInSeconds);
}

Task<> TransitionManager::OnConfigurationLoaded() {
    const bool directToPlay = directToPlayFirstSession && !AgePopup::IsAgeStored();
    // The bar spans the longest expected wait: with an ad limit of 5 s it takes 13 s on the way to
    // the menu, and 5 s when going directly to play, where the 8 s menu delay does not apply.
    const float barSeconds = static_cast<float>(maxAOADelaySecondsToDisplay) + (directToPlay ? 0 : menuDelayAtStart);
    Tweens::Fill(*fillImage, 1, barSeconds).Eased(loadingProgressCurve);
    if (!directToPlay) {
        StartRoutine(LoadSceneDelayed(BuildIndex::menu, menuDelayAtStart));
        co_return;
    }

    co_await FinishSplash();
    // Lifts the veil at once, since the age popup has to be seen and pressed before the run can
    // load.
    FadeIn(0);
    co_await AgePopup::instance->Show(true);
    // Set before the game scene is requested, because FinishFadeOut consumes it on the way there.
    skipLoadSceneDelay = true;
    Time::SetScale(1);
    GameManager::instance->LoadGameScene(0);
}

Task<> TransitionManager::FinishSplash() {
    co_await DisplayAOA();
    // Jumps the bar to full when the ad was settled before its time.
    Tweens::Complete(*fillImage);
    splashGreyBackground->SetActive(false);
}

// Checks every half second until the ad can be shown or the limit is reached: a limit of 2 s
// allows four checks, at 0, 500, 1000 and 1500 ms.
Task<> TransitionManager::DisplayAOA() {
    std::int64_t waited = 0;
    while (!aoaDone) {
        if (adsAOADisplayer->CanDisplayAd(appOpenPlacement)) {
            co_await adsAOADisplayer->DisplayAd(appOpenPlacement);
            break;
        }
        co_await timeAdapter->Delay(appOpenPollMilliseconds);
        waited += appOpenPollMilliseconds;
        if (waited >= maxAOADelaySecondsToDisplay * std::int64_t{1000}) break;
    }
    // Set after a timeout as well, so a late ad does not appear on a later return to the menu.
    aoaDone = true;
}

void TransitionManager::Trace(const std::string& line) const {
    if (logEnabled) Log::Info("{}", line);
}

}  // namespace Game
