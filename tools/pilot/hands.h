#pragma once

#include <optional>

#include "engine/input/input.h"
#include "pilot/session.h"

namespace Engine {
class Slider;
}

namespace Pilot {

/// What the HUD offers: a button on the phone, a key or a click on the desktop.
NAMED_ENUM(Action, use, drop, hide, crouch, shoot, recharge, leaveKart, pause, hints, video, skip);

/// The pilot's only way to act: the events of a keyboard and a mouse or, in touch mode, of fingers.
class Hands {
public:
    explicit Hands(Session& session) : session_(session) {}

    // These take a few frames.
    void Tap(Key key);
    void Click(MouseButton button);
    /// A press and its release at a point of the screen.
    void Tap(Vec2 point);
    void Drag(Vec2 from, Vec2 to);
    /// Waits until a press would reach the widget, and presses it.
    void Press(const SceneObject& widget);
    /// The same for the button that sends this key.
    void Press(std::string_view eventName);
    void Slide(const Slider& slider, float value);

    /// Whether the action's button shows.
    static bool Offered(Action action);
    void Do(Action action);

    // These hold from the next frame on.
    /// Sideways and forward, each from -1 to 1.
    void Move(Vec2 axes);
    /// Turns the view by about so many degrees right and down.
    void Turn(Vec2 degrees);
    void LetGo();

    /// The button that sends this key and that a press would reach now, if there is one.
    static SceneObject* FindButton(std::string_view eventName);

private:
    void AwaitPress(const SceneObject& widget);
    void Point(TouchPhase phase, Vec2 point);
    void HoldKey(Key key, bool held);
    void MoveStick(Vec2 axes);
    void DragLook(Vec2 pixels);
    void Lift(int finger, std::optional<Vec2>& at);

    Session& session_;
    std::optional<Vec2> stickFinger_;
    std::optional<Vec2> lookFinger_;
};

}  // namespace Pilot
