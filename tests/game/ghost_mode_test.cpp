/*
 * Checks the timed interruptions of ghost mode, which are either an interstitial inside a
 * cut-scene or a popup that offers a rewarded video. Haunt starts the loop with known rates,
 * SecondsUntilTheFade measures the time to the next transition, and ExpectBackInPlay checks that
 * the player has the controls, camera and interface again. With the interstitial rate at 40 s the
 * fade is expected 37 s after the start, and several waits below are worked out from that figure.
 */
#include "game/ads/ghost_mode.h"

#include "ads/ads_contracts.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/ui.h"
#include "game/ads/ads_manager.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/transition_manager.h"
#include "game/game_test.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/windows.h"

namespace Game {
namespace {

using Type = AdsManager::GhostModeAdType;

class GhostMode : public GameTest {
protected:
    GhostMode() { UseStandInMaps(); }

    /// Returns as the loop starts.
    void Haunt(Type type, GameScene map = GameScene::BARRIO) {
        // With withGhostAds false, StartRun leaves the loop stopped, so the type and rates are set
        // before OnStartGhostMode begins a full wait.
        StartRun(map);
        AdsManager::instance->ghostModeAdType = type;
        AdsManager::instance->ghostMode_IV_AdRate = 40;
        AdsManager::instance->ghostMode_RV_AdRate = 65;
        AdsManager::instance->OnStartGhostMode();
    }

    // Gives about 0 when a transition is already loading, so an earlier fade must be over before
    // the call. With no fade in 100 s it records a failure and returns about 100.
    double SecondsUntilTheFade() {
        const double start = Time::Now();
        EXPECT_TRUE(RunUntil([] { return TransitionManager::instance->loading; }, 100));
        return Time::Now() - start;
    }

    static SceneObject* Playing() {
        const auto* listener = Scenes::Find<CutsceneAdEventListener>();
        return listener ? &listener->object() : nullptr;
    }

    static bool PopupShows() { return GhostModeAdsPopup::instance->popup->active(); }
    int Interstitials() { return container().Resolve<IAdsManager>().DisplayedIVAmount(); }

    void ExpectBackInPlay() {
        EXPECT_TRUE(RunUntil([] { return !Playing() && !TransitionManager::instance->loading; }));
        EXPECT_TRUE(GameUIManager::instance->gameUIContent->active());
        EXPECT_TRUE(PlayerController::instance->canMove);
        EXPECT_EQ(&Camera::Main()->transform(), PlayerController::instance->childCam);
        EXPECT_FALSE(PopupShows());
        EXPECT_EQ(Time::Scale(), 1);
    }
};

TEST_F(GhostMode, TheInterstitialComesInsideACutSceneAndClosesTheRouteMap) {
    Haunt(Type::IV);
    const int before = Interstitials();
    GamePlayController::instance->OnMakePuzleAction(PuzleName::READ_MAP, false);
    EXPECT_NEAR(SecondsUntilTheFade(), 37, 0.1);
    ASSERT_TRUE(RunUntil(Time::IsHeld));
    EXPECT_TRUE(Camera::Main()->object().IsBelow(*Playing()));
    EXPECT_EQ(container().Resolve<IAdsIVDisplayer>().LastDisplayedPlacement(), "GHOST_MODE");
    ExpectBackInPlay();
    EXPECT_NEAR(SecondsUntilTheFade(), 36, 0.2);
    // The second fade has begun but its advertisement has not been shown yet, so the count is up
    // by one and not two.
    EXPECT_EQ(Interstitials(), before + 1);
}

TEST_F(GhostMode, ABlockedInterruptionIsTriedAgainSoonAndANewStartReplacesTheLoop) {
    Haunt(Type::IV);
    RunFor(20);
    AdsManager::instance->OnStartGhostMode();
    RunFor(30);
    // The first loop would have faded at 37 s. It is now 50 s, and the new start at 20 s has moved
    // the fade to 57 s.
    EXPECT_FALSE(TransitionManager::instance->loading || Playing());
    GameUIManager::instance->cutSceneEnabled = true;
    RunFor(20);
    GameUIManager::instance->cutSceneEnabled = false;
    // The attempt due at 57 s was blocked. It is now 70 s and the next one is about 2 s off, where
    // another full wait would have lasted past 90 s.
    EXPECT_NEAR(SecondsUntilTheFade(), 2, 0.3);
}

/// Pauses the game in its frame's update, before that frame's tasks run, as a key press does.
class PauseAt : public Component {
public:
    double at = 0;

private:
    void OnUpdate() override {
        if (Time::Now() < at || GameplayPauseController::instance->paused) return;
        GameplayPauseController::instance->OnPaused(true);
        // The clock stays past the old value after OnContinue, so without this the next update
        // would pause the game again.
        at = std::numeric_limits<double>::infinity();
    }
};

TEST_F(GhostMode, AnInterruptionDueAsTheGamePausesWaitsForThePauseWindow) {
    Haunt(Type::IV);
    // The interruption's fade would begin in this frame.
    Scenes::Create("Pauser").Add<PauseAt>().at = Time::Now() + 37;
    RunFor(40);
    ASSERT_TRUE(GameplayPauseController::instance->paused);
    EXPECT_FALSE(TransitionManager::instance->IsCovering()) << "the veil froze over the pause window";
    GameplayPauseController::instance->OnContinue();
    EXPECT_LT(SecondsUntilTheFade(), 3);
}

TEST_F(GhostMode, WatchingKeepsTheModeAndDecliningEndsItForThisRun) {
    Haunt(Type::RV);
    const Text& timer = *GameUIManager::instance->ghostTimerText;
    const GhostModeAdsPopup& popup = *GhostModeAdsPopup::instance;
    EXPECT_EQ(timer.text(), "1:05");
    ASSERT_TRUE(RunUntil(PopupShows, 65));
    EXPECT_EQ(Time::Scale(), 0);

    RunFor(0.5f);
    Click(popup.rewardedAdButton->object());
    Click(Named("HouseCard/Close"));
    RunFor(2);
    ASSERT_TRUE(PopupShows()) << "a video closed early buys nothing";
    Click(popup.rewardedAdButton->object());
    ExpectBackInPlay();
    EXPECT_EQ(container().Resolve<IAdsRVDisplayer>().LastDisplayedPlacement(), "GHOSTMODE_RV_65");
    // The countdown has begun again from 65 s and a few seconds may have gone, so anything from
    // 1:00 to 1:09 will do.
    EXPECT_THAT(timer.text(), testing::StartsWith("1:0"));

    ASSERT_TRUE(RunUntil(PopupShows, 65));
    RunFor(0.5f);
    Click(popup.continueNormalModeButton->object());
    ExpectBackInPlay();
    EXPECT_FALSE(VeskBehaviour::instance->ghost);
    EXPECT_FALSE(GameUIManager::instance->ghostTimer->active());
    EXPECT_EQ(StoredSettings::GetInt("selected_gamemode", -1), static_cast<int>(GameMode::GHOST));
    // 70 s is longer than the 65 s rate, so a loop that was still running would show itself.
    EXPECT_FALSE(RunUntil([] { return TransitionManager::instance->loading; }, 70));
}

TEST_F(GhostMode, LeavingTheMapEndsAnInterruptionCleanly) {
    // Seconds are counted from the start of the fade, so the map is left at different stages of an
    // interruption.
    const std::pair<Type, float> moments[] = {
        {Type::IV, 1}, {Type::IV, 4}, {Type::IV, 13.5f}, {Type::RV, 1}, {Type::RV, 4}};
    for (const auto& [type, seconds] : moments) {
        SCOPED_TRACE(fmt::format("{} after {} s", NameOf(type), seconds));
        Relaunch();
        Haunt(type);
        SecondsUntilTheFade();
        RunFor(seconds);
        GamePlayController::instance->OnFinalizeGameplay();
        GameManager::instance->OnChangeGameplayScene(BuildIndex::shed, 1);
        ASSERT_TRUE(Reaches(BuildIndex::shed));
        // Gives anything left over from the broken-off interruption two seconds to act in the new
        // map before the checks.
        RunFor(2);
        ExpectBackInPlay();
        EXPECT_GT(SecondsUntilTheFade(), 25) << "and the loop goes on";
    }
}

TEST_F(GhostMode, NeitherKeysNorMouseMoveTheChildBehindAnInterruptionWhichGivesBackOnlyWhatItTook) {
    // The last case starts with canMove false, to catch an interruption that ends by setting it
    // true instead of restoring what it found.
    const std::pair<Type, bool> cases[] = {{Type::IV, true}, {Type::RV, true}, {Type::IV, false}};
    for (const auto& [type, couldMove] : cases) {
        SCOPED_TRACE(fmt::format("{}, {}", NameOf(type), couldMove ? "free" : "climbing"));
        Relaunch();
        Haunt(type);
        PlayerController& child = *PlayerController::instance;
        child.canMove = couldMove;
        SecondsUntilTheFade();
        // Noted as the fade starts. W and ten mouse moves of 10 each, 100 in all, then try to
        // change both.
        const Vec3 start = child.transform().position();
        const float heading = SimpleSmoothMouseLook::instance->desiredX;
        // As the desktop's controls leave it over a fade.
        Input::SetCursorLocked(true);
        Input::Push(Raw::KeyChange{Key::W, true});
        for (int frame = 0; frame < 10; ++frame) {
            Input::Push(Raw::MouseMove{{400, 300}, {10, 0}});
            Step();
        }
        Input::SetCursorLocked(false);
        if (type == Type::RV) {
            ASSERT_TRUE(RunUntil(PopupShows, 5));
            RunFor(0.5f);
            Click(GhostModeAdsPopup::instance->continueNormalModeButton->object());
        } else {
            ASSERT_TRUE(RunUntil(Playing, 5));
            ASSERT_TRUE(RunUntil([] { return !Playing(); }));
        }
        Input::Push(Raw::KeyChange{Key::W, false});
        Step();
        EXPECT_LT(glm::distance(start, child.transform().position()), 0.2f);
        EXPECT_EQ(SimpleSmoothMouseLook::instance->desiredX, heading);
        EXPECT_EQ(child.canMove, couldMove);
        EXPECT_TRUE(SimpleSmoothMouseLook::instance->canLook);
    }
}

TEST_F(GhostMode, AKartLetsGoOfItsPedalWhenAnInterruptionTakesTheControls) {
    // Writes the same scene file as the fixture's constructor did, this time with a kart, so it
    // has to come before Haunt loads the map.
    StandIn(GameScene::BARRIO, "- {template: proving/kart, at: [0, 0, 10]}");
    Haunt(Type::IV);
    PlayerController& child = *PlayerController::instance;
    child.car = Scenes::Find<VehicleController>();
    child.onCar = true;
    // Leaves about 2 s before the fade at 37 s for the kart to gain speed. W goes down now and
    // comes up after the fade has begun, so the interruption itself has to release the pedal.
    RunFor(35);
    Input::Push(Raw::KeyChange{Key::W, true});
    SecondsUntilTheFade();
    Input::Push(Raw::KeyChange{Key::W, false});
    const float speed = child.car->currentSpeed();
    // Without real speed at this point, the slowing checked below would prove nothing.
    EXPECT_GT(speed, 5);
    RunFor(3);
    EXPECT_LT(child.car->currentSpeed(), speed);
}

TEST_F(GhostMode, ACancelledCueEndsTheCutSceneWithoutAnAdvertisement) {
    Haunt(Type::IV);
    const int before = Interstitials();
    ASSERT_TRUE(RunUntil(Playing, 45));
    Playing()->Require<CutsceneAdEventListener>().CancelListener();
    ExpectBackInPlay();
    EXPECT_EQ(Interstitials(), before);
}

TEST_F(GhostMode, HintsAlternateWithPlainCutScenesButOnlyInTheirOwnMap) {
    StartRun(GameScene::PARQUE);
    // The same reference is used after both journeys, so the holder has to outlive the loading of
    // a map.
    GhostCutscenes& holder = *Scenes::Find<GhostCutscenes>();
    // Each call moves the holder on by four. That uses two or four plain cut-scenes, an even
    // number, so with Boo and Nap taking turns the next call begins at Boo again.
    const auto nextFour = [&] {
        std::string names;
        for (int i = 0; i < 4; ++i) names += holder.GetNextGhostCutscene().name + " ";
        return names;
    };
    EXPECT_EQ(nextFour(), "Boo JacketHint Nap JacketHint ");
    TravelTo(GameScene::CAFETERIA);
    EXPECT_EQ(nextFour(), "Boo Nap Boo Nap ");
    TravelTo(GameScene::ALMACEN);
    // With each hint marked unavailable, the turns that hints would take must go to plain
    // cut-scenes.
    for (const auto& hint : holder.hintCutscenesObjects) hint->Require<HintCutscene>().available = false;
    EXPECT_EQ(nextFour(), "Boo Nap Boo Nap ");
}

}  // namespace
}  // namespace Game
