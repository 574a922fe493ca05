#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/named_enum.h"

namespace Engine {

// Keys go by their place on the keyboard, so that WASD is the same shape in every layout.
NAMED_ENUM(Key, None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Digit1, Digit2,
           Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0, Enter, Escape, Backspace, Tab, Space, F1, F2,
           F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Right, Left, Down, Up, LeftControl, LeftShift, LeftAlt);
NAMED_ENUM(MouseButton, Left, Right, Middle);
NAMED_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Cancelled);

/// What a window reports. Tests and the pilot push the same events. Positions are pixels from the bottom left.
namespace Raw {

struct KeyChange {
    Key key;
    bool down;
};
struct TextTyped {
    std::string text;
};
/// While the cursor is locked only the delta counts.
struct MouseMove {
    Vec2 position;
    Vec2 delta{0};
};
struct MouseButtonChange {
    MouseButton button;
    bool down;
};
/// Notches, positive away from the player.
struct Wheel {
    float amount;
};
struct Finger {
    int id;
    TouchPhase phase;
    Vec2 position;
};
struct Focus {
    bool focused;
};
struct Resize {
    IVec2 size;
};
struct Quit {};

}  // namespace Raw

using RawEvent = std::variant<Raw::KeyChange, Raw::TextTyped, Raw::MouseMove, Raw::MouseButtonChange, Raw::Wheel,
                              Raw::Finger, Raw::Focus, Raw::Resize, Raw::Quit>;

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    /// Pixels moved in this frame.
    Vec2 delta{0};
};

/// This frame's keys, mouse and touches.
namespace Input {

/// Takes effect at the start of the next frame. A press and its release are never seen in the same frame.
void Push(RawEvent event);

bool IsHeld(Key key);
/// True only in the frame in which it happened.
bool WasPressed(Key key);
bool WasReleased(Key key);
/// -1, 0 or 1 on each axis, from WASD and the arrows: x to the right, y forward.
Vec2 MoveAxes();
/// UTF-8 typed in this frame.
const std::string& TypedText();

bool IsHeld(MouseButton button);
bool WasPressed(MouseButton button);
bool WasReleased(MouseButton button);
Vec2 MousePosition();
/// Pixels moved in this frame, y up; also while the cursor is locked.
Vec2 MouseDelta();
float WheelDelta();

/// A locked cursor is hidden, stays in the window and presses no widget.
bool CursorLocked();
void SetCursorLocked(bool locked);

/// In the order in which they began. One that ends is listed for that frame.
const std::vector<Touch>& Touches();

/// Whether the phone's controls are in use. The mouse then acts as one more finger, and not as a mouse.
bool TouchMode();
void SetTouchMode(bool touchMode);

/// Losing the focus lets go of every key, button and finger.
bool HasFocus();
Event<bool>& FocusChanged();

}  // namespace Input
}  // namespace Engine
