#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/windows.h"
#include "pilot/hands.h"
#include "pilot/stage.h"

namespace Testing {
namespace {

using namespace Pilot;

class DesktopControlsTest : public testing::Test {
protected:
    DesktopControlsTest() { StageMenu(game, session); }
    ~DesktopControlsTest() override { EXPECT_EQ(game.errors(), 0); }

    void EnterMap() {
        StageMap(session, GameScene::BARRIO);
        SkipArrival(session);
    }

    void Tap(Key key) {
        hands.Tap(key);
        session.Wait(0.1f);
    }

    static bool Paused() { return GameplayPauseController::instance->paused; }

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
    GameUIManager::instance->pauseButton->SetActive(false);
    Tap(Key::Escape);
    EXPECT_FALSE(Paused());
}

TEST_F(DesktopControlsTest, TheHudFollowsASwapOfControls) {
    EnterMap();
    const SceneObject& stick = *GameUIManager::instance->joystick;
    EXPECT_FALSE(Ui::IsShown(stick) || Ui::CanPress(stick));
    Tap(Key::F1);
    EXPECT_TRUE(Ui::IsShown(stick) && Ui::CanPress(stick));
    EXPECT_FALSE(Input::CursorLocked());
    Tap(Key::F1);
    EXPECT_TRUE(Input::CursorLocked());
}

}  // namespace
}  // namespace Testing
