/*
 * Keeps the screen's size, safe insets and target frame rate in one Runtime object, and raises
 * Changed when the size or the insets really differ.
 */
#include "engine/input/screen.h"

#include <utility>

#include "engine/core/runtime.h"

namespace Engine::Screen {
namespace {

struct ScreenState : Object {
    IVec2 size{1280, 720};
    Vec4 insets{0};
    int targetFrameRate = 60;
    Event<> changed;
};

ScreenState& State() {
    return Runtime::Get<ScreenState>();
}

}  // namespace

IVec2 Size() {
    return State().size;
}

void SetSize(IVec2 size) {
    // A minimised window may report nothing at all, and everybody divides by the size.
    size = glm::max(size, IVec2(1));
    // The new size is stored before the event is raised, so subscribers read it from Size.
    if (std::exchange(State().size, size) != size) Changed().Raise();
}

Rect SafeArea() {
    const Vec4 insets = State().insets;
    // On 1280x720, insets of (0, 20, 0, 40) give the corners (0, 20) and (1280, 680).
    return {{insets.x, insets.y}, Vec2(Size()) - Vec2(insets.z, insets.w)};
}

void SetSafeInsets(Vec4 insets) {
    if (std::exchange(State().insets, insets) != insets) Changed().Raise();
}

Event<>& Changed() {
    return State().changed;
}

int TargetFrameRate() {
    return State().targetFrameRate;
}

void SetTargetFrameRate(int rate) {
    State().targetFrameRate = std::max(rate, 0);
}

}  // namespace Engine::Screen
