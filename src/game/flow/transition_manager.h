#pragma once

#include "game/flow/services.h"
#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// The only scene loader, with its fade and loading screen. It lives on a canvas of the logo scene and persists.
class TransitionManager : public Component {
public:
    static inline Ref<TransitionManager> instance;

    void Describe(Fields& fields) override;

    /// Fades to black, leaves the scene and loads the one with that build index, after the delay that it calls for.
    void FadeOut(int sceneIndex, float duration);
    void FadeIn(float duration);
    /// To black and back, without a change of scene.
    void SimpleFadeOut(float duration);
    void SimpleFadeIn(float duration);
    /// Waits for the app-open advertisement and shows it, at most once in a process.
    Task<> DisplayAOA();

    /// From the start of a fade-out until the fade-in starts: presses do not get through.
    bool IsCovering() const;

    int MaxAOADelaySecondsToDisplay() const { return maxAOADelaySecondsToDisplay; }
    bool DirectToPlayFirstSession() const { return directToPlayFirstSession; }
    void SetMaxAOADelay(int seconds) { maxAOADelaySecondsToDisplay = seconds; }
    void SetDirectToPlayFirstSession(bool direct) { directToPlayFirstSession = direct; }

    /// A FadeOut is about to begin.
    Event<> leavingScene;

    int targetScene = 0;
    int previousScene = 0;
    SceneInfo currentLoadedScene;
    /// From the start of any fade-out until a fade-in has finished.
    bool loading = false;
    /// The next load of the first map does not wait.
    bool skipLoadSceneDelay = false;
    /// While no age is stored, start-up goes past the menu into the first map.
    bool directToPlayFirstSession = false;
    int maxAOADelaySecondsToDisplay = 8;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void PrepareFadeOut();
    void PrepareFadeIn();
    void FadeScreen(float alpha, float duration, std::function<void()> done);
    void ShowGameplayMessage();
    void ShowLoadingMessage(float delay);
    void SetActivePoints(int count);
    Routine AnimatePoints();
    void FinishFadeOut();
    void LoadScene(int sceneIndex);
    Routine LoadSceneDelayed(int sceneIndex, float delay);
    Task<> OnSceneLoaded(SceneInfo scene);
    Task<> OnConfigurationLoaded();
    Task<> FinishSplash();
    void Trace(const std::string& line) const;

    Ref<Canvas> mCanvas;
    Ref<SceneObject> content;
    Ref<UiImage> fadeBackground;
    Ref<CanvasGroup> fadeContent;
    Ref<Text> gameplayMessage;
    Ref<CanvasGroup> loadingMessage;
    std::vector<Ref<Text>> loadingPoints;
    int activePoints = 0;
    Ref<SceneObject> splashScreen;
    Ref<SceneObject> splashGreyBackground;
    Ref<UiImage> fillImage;
    Curve loadingProgressCurve{{{0, 0}, {1, 1}}};
    bool logEnabled = false;

    bool aoaDone = false;
    Ref<IAdsAOADisplayer> adsAOADisplayer;
    Ref<ITimeAdapter> timeAdapter;
};

}  // namespace Game
