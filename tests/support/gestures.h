#pragma once

#include "engine/input/input.h"
#include "engine/ui/ui.h"

/// Raw events for what a player does. A press and its release take a frame each.
namespace Testing {

inline constexpr int gestureFrames = 3;

inline Engine::Vec2 MiddleOf(const Engine::SceneObject& widget) {
    return Engine::Ui::ScreenRect(widget).center();
}

inline void PushKey(Engine::Key key) {
    for (const bool down : {true, false}) Engine::Input::Push(Engine::Raw::KeyChange{key, down});
}

inline void PushClick(Engine::Vec2 point) {
    using namespace Engine;
    Input::Push(Raw::MouseMove{point});
    for (const bool down : {true, false}) Input::Push(Raw::MouseButtonChange{MouseButton::Left, down});
}

inline void PushFinger(int id, Engine::TouchPhase phase, Engine::Vec2 point) {
    Engine::Input::Push(Engine::Raw::Finger{id, phase, point});
}

}  // namespace Testing
