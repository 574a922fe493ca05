/*
 * Feeds raw device events into Input and checks what a game reads from it frame by frame. Pushed
 * events take effect at the next Step, so each test pushes, steps and then queries; some step
 * twice, as a press and what follows it are spread over frames. The last test instead tries to
 * open a window without a display.
 */
#include <cstdlib>

#include "engine/input/window.h"
#include "support/engine_test.h"
#include "support/gestures.h"

namespace Testing {
namespace {

using namespace Engine;
using InputTest = EngineTest;

TEST_F(InputTest, ATapWithinOneFrameIsSeenAsAPressAndThenARelease) {
    PushKey(Key::E);
    Step();
    EXPECT_TRUE(Input::WasPressed(Key::E) && Input::IsHeld(Key::E));
    Step();
    // The release came in the same frame as the press but is held back for one, so code that polls
    // once a frame cannot miss the tap.
    EXPECT_TRUE(Input::WasReleased(Key::E));
    EXPECT_FALSE(Input::WasPressed(Key::E) || Input::IsHeld(Key::E));
}

TEST_F(InputTest, ALockedCursorStaysPutWhileItsMovementAddsUp) {
    Input::Push(Raw::MouseMove{{10, 10}});
    Step();
    Input::SetCursorLocked(true);
    // While locked, the second pair counts and the position is ignored: (3, 0) + (4, -2) = (7,
    // -2), with the cursor still at (10, 10).
    Input::Push(Raw::MouseMove{{13, 10}, {3, 0}});
    Input::Push(Raw::MouseMove{{17, 8}, {4, -2}});
    Step();
    EXPECT_EQ(Input::MouseDelta(), Vec2(7, -2));
    EXPECT_EQ(Input::MousePosition(), Vec2(10, 10));
    // With nothing new pushed, the sum starts again from zero.
    Step();
    EXPECT_EQ(Input::MouseDelta(), Vec2(0));
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
    Input::Push(Raw::KeyChange{Key::W, true});
    PushFinger(3, TouchPhase::Began, {5, 5});
    Step();
    ASSERT_EQ(Input::MoveAxes(), Vec2(0, 1));
    // No key or finger release is pushed: the loss of focus alone must end both. The touch stays
    // for one frame as Cancelled, so that its users can notice, and is gone in the next.
    Input::Push(Raw::Focus{false});
    Step();
    EXPECT_EQ(Input::MoveAxes(), Vec2(0));
    EXPECT_EQ(Input::Touches().at(0).phase, TouchPhase::Cancelled);
    Step();
    EXPECT_TRUE(Input::Touches().empty());
}

TEST_F(InputTest, InTouchModeTheMouseIsAFingerAndNoMouse) {
    Input::SetTouchMode(true);
    Input::Push(Raw::MouseMove{{10, 10}});
    Input::Push(Raw::MouseButtonChange{MouseButton::Left, true});
    Input::Push(Raw::MouseMove{{30, 10}, {20, 0}});
    // The press and the drag are pushed together; after the second step the finger shows the
    // movement from x = 10 to 30.
    Step(2);
    EXPECT_EQ(Input::Touches().at(0).delta, Vec2(20, 0));
    EXPECT_FALSE(Input::IsHeld(MouseButton::Left));
    EXPECT_EQ(Input::MouseDelta(), Vec2(0));
}

TEST_F(InputTest, ASwapOfControlsLetsGoOfWhatTheMouseHeld) {
    for (const bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "held as a finger" : "held as a mouse");
        Input::SetTouchMode(finger);
        Input::Push(Raw::MouseMove{{10, 10}});
        Input::Push(Raw::MouseButtonChange{MouseButton::Left, true});
        Step(2);
        // Without something held at this point, the checks after the swap would prove nothing.
        ASSERT_EQ(Input::IsHeld(MouseButton::Left), !finger);
        ASSERT_EQ(Input::Touches().size(), finger ? 1 : 0);

        // The button is still down during the swap, so its release arrives in a mode that did not
        // see the press. Neither a held button nor a finger may be left over.
        Input::SetTouchMode(!finger);
        Input::Push(Raw::MouseButtonChange{MouseButton::Left, false});
        Step(2);
        EXPECT_FALSE(Input::IsHeld(MouseButton::Left));
        EXPECT_TRUE(Input::Touches().empty());
    }
}

TEST_F(InputTest, AWindowWhereThereIsNoDisplayRefusesToOpenUnseen) {
    // What SDL falls back on when it finds no display.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
        Runtime::Install<Window>(WindowOptions{.size = {64, 36}});
        ADD_FAILURE() << "the window opened where nobody can see it";
    } catch (const WindowError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("no display"));
    }
    ::unsetenv("SDL_VIDEODRIVER");
    // The failed install must not leave a window registered.
    EXPECT_EQ(Runtime::TryGet<Window>(), nullptr);
}

}  // namespace
}  // namespace Testing
