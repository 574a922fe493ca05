/*
 * Turns what the pilot wants to do into raw input events, of fingers in touch mode and of a
 * keyboard and mouse otherwise. Taps, clicks and drags step the session after each event, while
 * moving and turning just push events and leave the stepping to the caller. The fingers that stay
 * down between calls are kept in stickFinger_ and lookFinger_, which are empty while the finger is
 * up.
 */
#include "pilot/hands.h"

#include "engine/scene/scenes.h"
#include "engine/ui/ui.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/joystick.h"
#include "game/ui/ui_events_manager.h"

namespace Pilot {
namespace {

// Each finger has its own number, so a tap can land while the other two stay down.
constexpr int pressFinger = 1, stickFinger = 2, lookFinger = 3;

/// At the default sensitivity of 15.
constexpr float degreesPerMousePixel = 0.12f;
constexpr float degreesPerDraggedUnit = 0.25f;

// The button is a pointer to a member, so a binding can be made while there is no GameUIManager.
// ButtonOf looks it up on the live instance.
struct Binding {
    Ref<SceneObject> GameUIManager::* button;
    std::variant<Key, MouseButton> desktop;
};

Binding BindingOf(Action action) {
    switch (action) {
        case Action::use: return {&GameUIManager::interactButton, MouseButton::Left};
        case Action::drop: return {&GameUIManager::dropButton, MouseButton::Right};
        case Action::hide: return {&GameUIManager::hideButton, Key::E};
        case Action::crouch: return {&GameUIManager::crawlButton, Key::Q};
        // Shooting and recharging share a key on the desktop, and differ only by their buttons in
        // touch mode.
        case Action::shoot: return {&GameUIManager::shootButton, Key::R};
        case Action::recharge: return {&GameUIManager::rechargeWeaponVideoButton, Key::R};
        case Action::leaveKart: return {&GameUIManager::leaveCarButton, Key::Space};
        case Action::pause: return {&GameUIManager::pauseButton, Key::Escape};
        case Action::hints: return {&GameUIManager::hintsButton, Key::Tab};
        case Action::video: return {&GameUIManager::completeInteractButton, Key::V};
        case Action::skip: return {&GameUIManager::skipIntroButton, Key::Enter};
    }
    throw std::logic_error("unknown action");
}

// Needs a live GameUIManager, which Offered checks before it calls this.
const SceneObject& ButtonOf(Action action) {
    return *((*GameUIManager::instance).*BindingOf(action).button);
}

/// A point at which a finger lands on the look zone, as near to the middle of the screen as the buttons allow.
std::optional<Vec2> FreeLookPoint() {
    // Tries up to twelve points. On a screen of 1000 by 500 the first is (600, 275). A point
    // counts only if the look zone itself is what a press there would hit, and not a button over
    // it.
    for (const float x : {0.6f, 0.5f, 0.7f, 0.8f}) {
        for (const float y : {0.55f, 0.7f, 0.4f}) {
            const Vec2 point = Vec2(Screen::Size()) * Vec2(x, y);
            const SceneObject* hit = Ui::HitTest(point);
            if (hit && hit->Get<LookInputZone>()) return point;
        }
    }
    return std::nullopt;
}

}  // namespace

void Hands::Tap(Key key) {
    // Press and release go into separate steps, so that the game sees the key down in between.
    for (const bool down : {true, false}) {
        Input::Push(Raw::KeyChange{key, down});
        session_.Step();
    }
}

void Hands::Click(MouseButton button) {
    for (const bool down : {true, false}) {
        Input::Push(Raw::MouseButtonChange{button, down});
        session_.Step();
    }
}

void Hands::Point(TouchPhase phase, Vec2 point) {
    if (Input::TouchMode()) {
        Input::Push(Raw::Finger{pressFinger, phase, point});
    } else {
        // The pointer moves first, so that the button goes down or up at the point. A plain move
        // leaves the button as it is.
        Input::Push(Raw::MouseMove{point});
        if (phase != TouchPhase::Moved)
            Input::Push(Raw::MouseButtonChange{MouseButton::Left, phase == TouchPhase::Began});
    }
    session_.Step();
}

void Hands::Tap(Vec2 point) {
    Point(TouchPhase::Began, point);
    Point(TouchPhase::Ended, point);
}

void Hands::Drag(Vec2 from, Vec2 to) {
    constexpr int moves = 6;
    Point(TouchPhase::Began, from);
    // The steps are even and the last one is at the goal: from x = 0 to x = 60 they are 10, 20 and
    // so on up to 60. The release then adds no movement.
    for (int i = 1; i <= moves; ++i) Point(TouchPhase::Moved, glm::mix(from, to, static_cast<float>(i) / moves));
    Point(TouchPhase::Ended, to);
}

void Hands::Press(const SceneObject& widget) {
    AwaitPress(widget);
    Tap(Ui::ScreenRect(widget).center());
}

void Hands::AwaitPress(const SceneObject& widget) {
    // The widget may be destroyed while frames pass. The Ref is therefore tested first in each
    // check, before the widget is touched.
    const Ref<const SceneObject> target = widget;
    // Too soon after the last tap there, a press would count as the rest of it.
    session_.Until("a way to press " + widget.Path(), [&] {
        return target && Ui::CanPress(*target) && !Input::CursorLocked() &&
               !Ui::RefusesPress(Ui::ScreenRect(*target).center());
    });
}

SceneObject* Hands::FindButton(std::string_view eventName) {
    for (const Ref<UIButtonBehaviour>& button : Scenes::FindAll<UIButtonBehaviour>()) {
        if (button->eventName == eventName && Ui::CanPress(button->object())) return &button->object();
    }
    return nullptr;
}

void Hands::Press(std::string_view eventName) {
    session_.Until(fmt::format("the button '{}'", eventName), [&] { return FindButton(eventName) != nullptr; });
    // The button is looked up afresh after the wait, and the other Press then waits for whatever
    // else stands in the way, such as a locked cursor.
    Press(*FindButton(eventName));
}

void Hands::Slide(const Slider& slider, float value) {
    AwaitPress(slider.object());
    const Rect track = Ui::ScreenRect(slider.object());
    // On a slider from 0 to 10 the value 2.5 gives a share of 0.25, which on a track from x = 100
    // to x = 300 is x = 150.
    const float share = (value - slider.minValue) / (slider.maxValue - slider.minValue);
    Drag(track.center(), {glm::mix(track.min.x, track.max.x, share), track.center().y});
}

bool Hands::Offered(Action action) {
    return GameUIManager::instance && ButtonOf(action).active();
}

void Hands::Do(Action action) {
    if (Input::TouchMode()) {
        // In touch mode an action whose button does not show is dropped without a word. On the
        // desktop the key or click is sent in any case.
        if (Offered(action)) Tap(Ui::ScreenRect(ButtonOf(action)).center());
    } else if (const Binding binding = BindingOf(action); std::holds_alternative<Key>(binding.desktop)) {
        Tap(std::get<Key>(binding.desktop));
    } else {
        Click(std::get<MouseButton>(binding.desktop));
    }
}

void Hands::HoldKey(Key key, bool held) {
    // Pushes only changes, so Move can be called every frame without repeating key events.
    if (Input::IsHeld(key) != held) Input::Push(Raw::KeyChange{key, held});
}

void Hands::Move(Vec2 axes) {
    if (Input::TouchMode()) return MoveStick(axes);
    // Keys know no half measures: (0.5, 0.8) holds D and W, while (0.2, 1) holds W alone.
    constexpr float threshold = 0.3f;
    HoldKey(Key::W, axes.y > threshold);
    HoldKey(Key::S, axes.y < -threshold);
    HoldKey(Key::D, axes.x > threshold);
    HoldKey(Key::A, axes.x < -threshold);
}

void Hands::MoveStick(Vec2 axes) {
    const Ref<Joystick> knob = Joystick::instance;
    if (axes == Vec2(0) || !knob || !knob->object().active()) return Lift(stickFinger, stickFinger_);

    const Vec2 knobAt = Ui::ScreenRect(knob->object()).center();
    // Where the knob would be without its present offset. With the knob at (150, 200), a local
    // offset of (20, 0) and a scale of 2, that is (110, 200).
    const Vec2 rest = knobAt - Vec2(knob->transform().localPosition()) * Canvas::Scale();
    // Read before stickFinger_ is set below, which would turn the first touch into a move. That
    // first touch lands on the knob itself, and the pull starts with the next call.
    const TouchPhase phase = stickFinger_ ? TouchPhase::Moved : TouchPhase::Began;
    // A thumb is never quite still, which is also what brings back a knob that the game has reset under it.
    const float tremor = static_cast<float>(Time::Frame() % 2);
    stickFinger_ =
        stickFinger_ ? rest + axes * (static_cast<float>(knob->MovementRange) + tremor) * Canvas::Scale() : knobAt;
    Input::Push(Raw::Finger{stickFinger, phase, *stickFinger_});
}

void Hands::Turn(Vec2 degrees) {
    const float sensitivity = SimpleSmoothMouseLook::instance->sensivityValue / 15;
    const float degreesPerPixel = Input::TouchMode() ? degreesPerDraggedUnit / Canvas::Scale() : degreesPerMousePixel;
    // At a sensitivity value of 15, 30 degrees to the right take 30 / 0.12 = 250 mouse pixels, and
    // at 30 they take 125. Degrees count downwards and pixels upwards, hence the sign.
    const Vec2 pixels = Vec2(degrees.x, -degrees.y) / (degreesPerPixel * sensitivity);
    if (Input::TouchMode()) {
        DragLook(pixels);
    } else {
        Input::Push(Raw::MouseMove{Input::MousePosition(), pixels});
    }
}

void Hands::DragLook(Vec2 pixels) {
    if (!lookFinger_) {
        // This call only puts the finger down, so the view starts to turn with the next one. If no
        // point is free, nothing is pushed and the next call looks again.
        lookFinger_ = FreeLookPoint();
        if (lookFinger_) Input::Push(Raw::Finger{lookFinger, TouchPhase::Began, *lookFinger_});
        return;
    }
    // At the edge of the screen the finger lifts and starts again.
    const Vec2 to = glm::clamp(*lookFinger_ + pixels, Vec2(1), Vec2(Screen::Size() - 1));
    // Lifts when the edge cuts off more than half of the way. At x = 990 on a screen 1000 wide, a
    // drag of 30 gets only 9 further and lifts, while one of 12 still moves.
    if (glm::distance(to, *lookFinger_) < glm::length(pixels) / 2) return Lift(lookFinger, lookFinger_);
    lookFinger_ = to;
    Input::Push(Raw::Finger{lookFinger, TouchPhase::Moved, to});
}

// Does nothing for a finger that is already up, so callers need not check.
void Hands::Lift(int finger, std::optional<Vec2>& at) {
    if (at) Input::Push(Raw::Finger{finger, TouchPhase::Ended, *at});
    at.reset();
}

void Hands::LetGo() {
    Move({0, 0});
    Lift(lookFinger, lookFinger_);
}

}  // namespace Pilot
