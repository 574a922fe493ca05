/*
 * Plays the game through keys, mouse and touch, and checks that each input acts only where it
 * should. Every test starts in the menu, and those about play go on to a map with EnterMap. Keys
 * mostly go through the fixture's Tap, which leaves time for the effect before the next check. The
 * outcome is read from the game's own singletons, so a map or window has to be up before its state
 * is asked for.
 */
#include "app/desktop_controls.h"
#include "engine/ui/ui.h"
#include "game/ads/extra_life.h"
#include "game/ads/ghost_mode.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/windows.h"
#include "pilot/hands.h"
#include "pilot/stage.h"
#include "pilot/survey.h"
#include "support/gestures.h"

namespace Testing {
namespace {

using namespace Pilot;

class DesktopControlsTest : public testing::Test {
protected:
    DesktopControlsTest() { StageMenu(game, session); }
    ~DesktopControlsTest() override {
        // Stopping comes before the count, so that errors logged during shutdown fail the test
        // too.
        game.Stop();
        EXPECT_EQ(game.errors(), 0);
    }

    void EnterMap() {
        StageMap(session, GameScene::BARRIO);
        SkipArrival(session);
    }

    void Tap(Key key) {
        hands.Tap(key);
        session.Wait(0.1f);
    }

    static bool Paused() { return GameplayPauseController::instance->paused; }

    // The order matters: hands are built on the session, and the game, declared first, is
    // destroyed last.
    Installation game{{}, false};
    Session session{{}};
    Hands hands{session};
};

TEST_F(DesktopControlsTest, TheCursorIsLockedOnlyWhileTheWorldIsInReach) {
    EXPECT_FALSE(Input::CursorLocked());
    EnterMap();
    EXPECT_TRUE(Input::CursorLocked());
    Tap(Key::Escape);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Input::CursorLocked());

    // Neither key may act while paused. Had Tab opened the hints, the next Escape could have
    // closed those and left the game paused. Had Q worked, the child would no longer stand up. The
    // last Q, in play, shows that the key does work.
    Tap(Key::Q);
    Tap(Key::Tab);
    Tap(Key::Escape);
    EXPECT_FALSE(Paused()) << "Tab must not have opened the hints behind the pause window";
    EXPECT_TRUE(PlayerController::instance->standup);
    EXPECT_TRUE(Input::CursorLocked());
    Tap(Key::Q);
    EXPECT_FALSE(PlayerController::instance->standup);
}

TEST_F(DesktopControlsTest, EscapeClosesAWindowWithoutPausingAndNeedsThePauseButton) {
    EnterMap();
    Tap(Key::Tab);
    ASSERT_EQ(Time::Scale(), 0);
    Tap(Key::Escape);
    EXPECT_EQ(Time::Scale(), 1);
    // Escape pauses only while the pause button is there, so with the button off the same key does
    // nothing.
    GameUIManager::instance->pauseButton->SetActive(false);
    Tap(Key::Escape);
    EXPECT_FALSE(Paused());
}

TEST_F(DesktopControlsTest, NoKeyGivesUpAnOfferOrTheRun) {
    EnterMap();
    const RI_Behaviour& lifeOffer = *RI_AdsManager::instance->extralifeRI;
    const SceneObject& video = *Scenes::FindObject("HouseCard/Screen", Search::All);
    const GhostModeAdsPopup& ghostOffer = *GhostModeAdsPopup::instance;
    // Kept outside the lambdas, because the task has to outlive the one that starts it and the
    // other asks whether it is done.
    std::optional<Task<bool>> ghostAnswer;
    // The cases build on each other and must run in this order. The first gets the child caught,
    // the second opens nothing and only waits for the video that follows, and the third waits
    // until the child is in control again.
    const struct {
        const char* popup;
        std::function<void()> open;
        std::function<bool()> up;
    } cases[] = {
        {"the extra life's countdown",
         [&] {
             GamePlayController::instance->OnStartGetAttacked();
             GamePlayController::instance->OnGetCatched();
             session.Until("the offer", [&] { return lifeOffer.object().active(); });
         },
         [&] { return lifeOffer.object().active(); }},
        {"the extra life's video", [&] { session.Until("the video", [&] { return video.active(); }); },
         [&] { return video.active(); }},
        {"the offer to stay a ghost",
         [&] {
             session.Until("the map again", [] { return InControl(); });
             ghostAnswer = GhostModeAdsPopup::instance->ShowAndWaitToContinue();
         },
         [&] { return ghostOffer.popup->active() && !ghostAnswer->IsDone(); }},
    };
    for (const auto& [popup, open, up] : cases) {
        SCOPED_TRACE(popup);
        open();
        for (const Key key : {Key::Escape, Key::Tab, Key::V, Key::Enter}) {
            hands.Tap(key);
            EXPECT_TRUE(up()) << NameOf(key);
        }
        EXPECT_FALSE(GameManager::instance->gameover);
    }
    EXPECT_EQ(GameManager::instance->extraLifeUsedAmount, 1) << "the video played to its end";
}

TEST_F(DesktopControlsTest, ADoubleClickOrTapOnPlayOpensTheModesWithoutChoosingOne) {
    const SceneObject& play = *Hands::FindButton("playsettings_clickopen");
    // Measured once, so that the second press lands on the same point even though the window may
    // have opened beneath it by then. A mode button there must not take that press.
    const Vec2 middle = Ui::ScreenRect(play).center();
    const GameMode before = GameManager::instance->selectedGameMode;
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "by touch" : "by mouse");
        Input::SetTouchMode(finger);
        for (int tap = 0; tap < 2; ++tap) {
            if (finger) {
                PushFinger(1, TouchPhase::Began, middle);
                PushFinger(1, TouchPhase::Ended, middle);
            } else {
                PushClick(middle);
            }
            session.Step();
            session.Step();
        }
        session.Wait(0.5f);
        EXPECT_TRUE(PlayWindowController::instance->window->active());
        EXPECT_EQ(GameManager::instance->selectedGameMode, before);
        // Closed again so that the touch pass also starts from the bare menu.
        hands.Press("playsettings_clickclose");
        session.Wait(0.5f);
    }
}

TEST_F(DesktopControlsTest, F1SwapsTheControlsWholeWhereverItIsPressed) {
    // The two sets of controls exclude each other. With touch the stick can be pressed, the key
    // cap is hidden, the cursor is free and the mouse leaves the view alone; without it all four
    // are the other way round.
    const auto expectControls = [&](bool touch, const char* after) {
        SCOPED_TRACE(after);
        const GameUIManager& hud = *GameUIManager::instance;
        const SceneObject& stick = *hud.joystick;
        const SceneObject& keyCap = hud.pauseButton->GetBelow<App::ShownWithControls>()->object();
        EXPECT_EQ(Ui::IsShown(stick) && Ui::CanPress(stick), touch);
        EXPECT_NE(Ui::IsShown(keyCap), touch);
        EXPECT_NE(Input::CursorLocked(), touch);

        const float yaw = SimpleSmoothMouseLook::instance->desiredX;
        Input::Push(Raw::MouseMove{Vec2(Screen::Size()) * 0.5f, {40, 0}});
        session.Wait(0.1f);
        EXPECT_NE(SimpleSmoothMouseLook::instance->desiredX != yaw, touch) << "the mouse turns the view";
    };

    // Pressed before the map is loaded, so the choice has to carry over into it.
    Tap(Key::F1);
    EnterMap();
    expectControls(true, "F1 in the menu");
    Tap(Key::F1);
    expectControls(false, "F1 in play");
    // Play is on desktop controls here, so the first pass swaps to touch and the second swaps
    // back.
    for (const bool touch : {true, false}) {
        Tap(Key::Escape);
        // If the game were not paused, the second Escape would open the pause window instead of
        // closing it.
        ASSERT_TRUE(Paused());
        Tap(Key::F1);
        Tap(Key::Escape);
        expectControls(touch, "F1 behind the pause window");
    }
}

}  // namespace
}  // namespace Testing
