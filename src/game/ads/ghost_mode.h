#pragma once

#include "engine/animation/animation_clip.h"
#include "framework/utils/data_structures.h"
#include "game/flow/services.h"
#include "game/game.h"
#include "game/ui/widgets_fwd.h"

namespace Game {

/// Asks for a rewarded video to stay in ghost mode. It pauses the game, and shows over the faded screen.
class GhostModeAdsPopup : public Component {
public:
    static inline Ref<GhostModeAdsPopup> instance;

    void Describe(Fields& fields) override;

    /// True when the video was watched, false when the player goes on in normal mode.
    Task<bool> ShowAndWaitToContinue();
    void Hide();
    /// Closes it unanswered: the wait ends cancelled.
    void Dismiss();

    Ref<SceneObject> popup;
    Ref<Button> rewardedAdButton, continueNormalModeButton;

private:
    void OnCreate() override;
    Task<> Watch(CompletionSource<bool> answer);

    std::string adPlacementName = "GHOSTMODE_RV";
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    std::optional<CompletionSource<bool>> answer_;
};

/// Holds the ghost cut-scenes, and takes plain ones and those with a hint in turn. It persists across maps.
class GhostCutscenes : public Component {
public:
    void Describe(Fields& fields) override;

    SceneObject& GetNextGhostCutscene();
    SceneObject& FindNextCutsceneCanShow();
    /// Drops the hint cut-scenes that are no longer available.
    void TryCleanHints();

    std::vector<Ref<SceneObject>> ghostCutscenesObjects, hintCutscenesObjects;

private:
    using Reel = Zavrolen::Utils::CircularList<Ref<SceneObject>>;

    void OnCreate() override;
    bool CheckIsGhost(const Reel& list) const;
    /// The first hint for this map, in list order; the turn stays where it is.
    Ref<SceneObject> CheckCanShowAnyHint() const;
    /// The next of the list whose turn follows.
    SceneObject& GetFromTheOtherList();
    void TryRemoveNotAvailable();
    /// Once no hint is left, only plain cut-scenes are taken.
    void TryRemoveHintsEmpty();

    Reel ghostCutscenes, hintCutscenes;
    Zavrolen::Utils::CircularList<Reel*> cutscenes;
};

/// On a cut-scene that gives away something about one map.
class HintCutscene : public Component {
public:
    void Describe(Fields& fields) override;

    bool HintAvailable() const { return available; }
    bool CheckCanShowHint() const { return Scenes::Current().name == sceneToPlayHint; }

    bool available = true;
    std::string sceneToPlayHint;
};

/// On the jacket's hint cut-scene: of the places it can stage, in the order of the park's jackets, it shows only the
/// one where this run's jacket lies, so that the hint does not send the player to the wrong one.
class JacketPlaceOfTheRun : public Component {
public:
    void Describe(Fields& fields) override;

    std::vector<Ref<SceneObject>> places;

private:
    void OnEnable() override;
};

/// On every ghost cut-scene: its timeline sends the signal "ShowAd" at the moment for the advertisement.
class CutsceneAdEventListener : public Component, public IAnimationEventListener {
public:
    Task<> WaitForAd();
    void ShowAd();
    /// Ends the wait cancelled.
    void CancelListener();

    bool OnAnimationEvent(std::string_view name) override;

private:
    std::optional<CompletionSource<bool>> tcs;
};

/// Keeps the Button on its object usable only while a rewarded video is loaded.
class CheckVideoAvailableBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override { StartRoutine("FollowAvailability", FollowAvailability()); }
    void OnDisable() override { StopRoutine("FollowAvailability"); }
    Routine FollowAvailability();

    Ref<IAdsManager> adsManager;
};

}  // namespace Game
