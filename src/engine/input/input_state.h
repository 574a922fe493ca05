#pragma once

#include <bitset>
#include <deque>

#include "engine/input/input.h"

namespace Engine {

/// Turns raw events into the state that Input reports.
class InputState : public Object {
public:
    /// Which of a set of keys or buttons are down, and which of them changed in this frame.
    struct Switches {
        std::bitset<128> held;
        std::bitset<128> changed;

        /// False when the switch has already changed in this frame, so that the event has to wait.
        bool Set(int index, bool down);
    };

    InputState();

    /// The mouse acts as a finger while it is on.
    void SetTouchMode(bool on);

    std::deque<RawEvent> queue;
    /// Raised at the start of a frame, for the window to add its events.
    Event<> polling;

    Switches keys;
    Switches buttons;
    std::string typedText;
    Vec2 mousePosition{-1};
    Vec2 mouseDelta{0};
    float wheelDelta = 0;
    std::vector<Touch> touches;
    bool cursorLocked = false;
    bool touchMode = false;
    bool focused = true;
    Event<bool> focusChanged;

private:
    static constexpr int mouseFinger = -2;

    void BeginFrame();
    bool Apply(const Raw::KeyChange& event);
    bool Apply(const Raw::TextTyped& event);
    bool Apply(const Raw::MouseMove& event);
    bool Apply(const Raw::MouseButtonChange& event);
    bool Apply(const Raw::Wheel& event);
    bool Apply(const Raw::Finger& event);
    bool Apply(const Raw::Focus& event);
    bool Apply(const Raw::Resize& event);
    bool Apply(const Raw::Quit& event);
};

}  // namespace Engine
