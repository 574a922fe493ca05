/*
 * Turns queued raw events into the input state of one frame and answers questions about it.
 * Input::Push only appends to the queue. In the input phase BeginFrame clears what lasts a single
 * frame, raises `polling` so that more events can be added, and applies the queue in order until
 * an event has to wait. The query functions then read the same InputState from the Runtime.
 */
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"

namespace Engine {
namespace {

bool IsOver(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
}

InputState& State() {
    return Runtime::Get<InputState>();
}

}  // namespace

// A repeat of the present state is accepted without marking a change, which absorbs key repeat.
// When a press and its release arrive together, the press sets both bits and the release gets
// false, so it is applied in the next frame.
bool InputState::Switches::Set(int index, bool down) {
    if (held[index] == down) return true;
    if (changed[index]) return false;
    held[index] = down;
    changed[index] = true;
    return true;
}

InputState::InputState() {
    Runtime::On(Phase::Input, this, [this] { BeginFrame(); });
}

void InputState::BeginFrame() {
    keys.changed.reset();
    buttons.changed.reset();
    typedText.clear();
    mouseDelta = Vec2(0);
    wheelDelta = 0;
    // Touches that ended have now been listed for a whole frame and can go. Resetting the phase of
    // the others lets Apply change them again.
    std::erase_if(touches, IsOver);
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = Vec2(0);
    }

    polling.Raise();
    // An event that would hide an earlier one of this frame waits, with all behind it: no quick tap is lost.
    while (!queue.empty()) {
        const RawEvent event = std::move(queue.front());
        queue.pop_front();
        // An Apply that returns false must have changed nothing, because the same event is applied
        // again in the next frame.
        if (!std::visit([this](const auto& raw) { return Apply(raw); }, event)) {
            queue.push_front(event);
            break;
        }
    }
}

void InputState::SetTouchMode(bool on) {
    if (std::exchange(touchMode, on) == on) return;
    // Its release would come as the other kind of pointer, and leave a stick or a button held for good. A pointer
    // that vanishes ends its gesture unfinished.
    buttons.held.reset();
    std::erase_if(touches, [](const Touch& touch) { return touch.id == mouseFinger; });
}

bool InputState::Apply(const Raw::KeyChange& event) {
    return keys.Set(static_cast<int>(event.key), event.down);
}

bool InputState::Apply(const Raw::TextTyped& event) {
    typedText += event.text;
    return true;
}

bool InputState::Apply(const Raw::MouseMove& event) {
    if (touchMode) {
        // With no button down the finger is unknown and the move is accepted, so the position
        // still follows the mouse and is right for the next press.
        if (!Apply(Raw::Finger{mouseFinger, TouchPhase::Moved, event.position})) return false;
        mousePosition = event.position;
        return true;
    }
    // A click belongs where the cursor was when it happened.
    if (buttons.changed.any() && !cursorLocked) return false;
    if (!cursorLocked) mousePosition = event.position;
    mouseDelta += event.delta;
    return true;
}

bool InputState::Apply(const Raw::MouseButtonChange& event) {
    if (!touchMode) return buttons.Set(static_cast<int>(event.button), event.down);
    if (event.button != MouseButton::Left) return true;
    // The id is negative, which keeps it apart from the window's fingers, whose ids are masked to
    // be zero or more.
    return Apply(Raw::Finger{mouseFinger, event.down ? TouchPhase::Began : TouchPhase::Ended, mousePosition});
}

bool InputState::Apply(const Raw::Wheel& event) {
    wheelDelta += event.amount;
    return true;
}

bool InputState::Apply(const Raw::Finger& event) {
    const auto touch = std::ranges::find(touches, event.id, &Touch::id);
    if (touch == touches.end()) {
        // Only Began adds a touch. Other phases of an unknown id are dropped, such as the release
        // of a finger that SetTouchMode has removed.
        if (event.phase == TouchPhase::Began) touches.push_back({event.id, TouchPhase::Began, event.position});
        return true;
    }
    // Began and the final phases stay visible for a full frame. A quick tap is thus Began in one
    // frame, Ended in the second and gone in the third.
    if (touch->phase == TouchPhase::Began || IsOver(*touch)) return false;
    // Needs the old position, so it comes before the assignment. Several moves in one frame add
    // up.
    touch->delta += event.position - touch->position;
    touch->position = event.position;
    touch->phase = event.phase == TouchPhase::Began ? TouchPhase::Moved : event.phase;
    return true;
}

bool InputState::Apply(const Raw::Focus& event) {
    if (std::exchange(focused, event.focused) == event.focused) return true;
    if (!focused) {
        // The releases will go to another window.
        for (Switches* switches : {&keys, &buttons}) switches->changed = std::exchange(switches->held, {});
        for (Touch& touch : touches) touch.phase = TouchPhase::Cancelled;
    }
    Log::Guarded(*this, [this] { focusChanged.Raise(focused); });
    return true;
}

bool InputState::Apply(const Raw::Resize& event) {
    Screen::SetSize(event.size);
    return true;
}

bool InputState::Apply(const Raw::Quit&) {
    Runtime::Current().RequestQuit();
    return true;
}

namespace Input {

void Push(RawEvent event) {
    State().queue.push_back(std::move(event));
}

bool IsHeld(Key key) {
    return State().keys.held[static_cast<int>(key)];
}

// Changed and now down means pressed; WasReleased is the mirror case.
bool WasPressed(Key key) {
    return State().keys.changed[static_cast<int>(key)] && IsHeld(key);
}

bool WasReleased(Key key) {
    return State().keys.changed[static_cast<int>(key)] && !IsHeld(key);
}

// Opposite keys cancel out, and two keys for the same direction still give 1. The result is not
// normalised: D with W gives (1, 1), which is about 1.41 long.
Vec2 MoveAxes() {
    const auto either = [](Key a, Key b) { return IsHeld(a) || IsHeld(b) ? 1.0f : 0.0f; };
    return {either(Key::D, Key::Right) - either(Key::A, Key::Left),
            either(Key::W, Key::Up) - either(Key::S, Key::Down)};
}

const std::string& TypedText() {
    return State().typedText;
}

bool IsHeld(MouseButton button) {
    return State().buttons.held[static_cast<int>(button)];
}

bool WasPressed(MouseButton button) {
    return State().buttons.changed[static_cast<int>(button)] && IsHeld(button);
}

bool WasReleased(MouseButton button) {
    return State().buttons.changed[static_cast<int>(button)] && !IsHeld(button);
}

Vec2 MousePosition() {
    return State().mousePosition;
}

Vec2 MouseDelta() {
    return State().mouseDelta;
}

float WheelDelta() {
    return State().wheelDelta;
}

// Touch mode only masks the lock. The stored flag remains and counts again when touch mode ends.
bool CursorLocked() {
    return State().cursorLocked && !TouchMode();
}

void SetCursorLocked(bool locked) {
    State().cursorLocked = locked;
}

const std::vector<Touch>& Touches() {
    return State().touches;
}

bool TouchMode() {
    return State().touchMode;
}

void SetTouchMode(bool touchMode) {
    State().SetTouchMode(touchMode);
}

bool HasFocus() {
    return State().focused;
}

Event<bool>& FocusChanged() {
    return State().focusChanged;
}

}  // namespace Input
}  // namespace Engine
