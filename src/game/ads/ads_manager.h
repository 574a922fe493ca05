#pragma once

#include "game/flow/services.h"
#include "game/game.h"

namespace Game {

class GhostCutscenes;

/// Shows the game's interstitials, and interrupts a run in ghost mode at a fixed rate.
class AdsManager : public Component {
public:
    /// An interstitial inside a short cut-scene, or a popup that asks for a rewarded video.
    NAMED_MEMBER_ENUM(GhostModeAdType, IV, RV);

    NAMED_MEMBER_ENUM(PlacementName, STARTUP, BACKTOMENU, DAYOVER, GAMEOVER, GHOSTMODE, EXTRALIFE,
                      HINT_UNLOCKPUZLE_LOCATION, HINT_UNLOCKITEM_LOCATION, HINT_UNLOCKPUZLE_LINKEDITEM,
                      HINT_UNLOCKITEM_LINKEDPUZLE, HINT_UNLOCKPUZLE_INFO, HINT_UNLOCKITEM_RADAR1, RECHARGE_WEAPON,
                      COMPLETE_INTERACTION, EXTRALIFE_RV, SKIP_ESCAPEPUZZLES_RI);

    static inline Ref<AdsManager> instance;

    void Describe(Fields& fields) override;

    /// True as soon as an interstitial has been requested; false when none may be shown.
    Task<bool> ShowAd_IV(std::string placementName);

    void OnStartGhostMode();
    void OnStopGhostModeAds();

    GhostModeAdType GhostModeType() const { return ghostModeAdType; }
    int GhostModeIVRate() const { return ghostMode_IV_AdRate; }
    int GhostModeRVRate() const { return ghostMode_RV_AdRate; }
    void SetGhostModeIVAdsRate(int seconds) { ghostMode_IV_AdRate = seconds; }
    void SetGhostModeRVAdsRate(int seconds) { ghostMode_RV_AdRate = seconds; }
    void SetGhostModeType(int type) { ghostModeAdType = static_cast<GhostModeAdType>(type); }

    bool running = false;
    /// Seconds between interruptions.
    int ghostMode_IV_AdRate = 100;
    int ghostMode_RV_AdRate = 200;
    GhostModeAdType ghostModeAdType = GhostModeAdType::IV;

private:
    void OnCreate() override;

    Task<> GhostModeAds(CancellationToken loop);
    bool CanInterrupt();
    Task<> Interrupt();
    Task<> AskToContinue(CancellationToken token);
    Task<> PlayCutscene(CancellationToken token);
    void EndInterruption(bool leavingMap);
    /// The keys and the mouse would otherwise move the child on, unseen, behind the dark screen and the cut-scene.
    void TakeControls();
    /// Only what was taken: a child that was hiding or climbing is left as it is.
    void GiveControlsBack();
    void StartCountdown();
    Routine CountdownRoutine(int totalSeconds);

    Ref<IAdsIVDisplayer> adsIVDisplayer;
    Ref<ITimeAdapter> timeAdapter;
    Ref<GhostCutscenes> _ghostCutscenes;
    CancellationSource loop_;
    std::optional<CancellationSource> interruption_;
    Ref<SceneObject> playingCutscene_;
    bool tookMove_ = false, tookLook_ = false;
};

}  // namespace Game
