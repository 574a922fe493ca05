/*
 * Collects developers' widgets anew in each frame instead of keeping them. The interface asks for
 * the overlay before it handles pointers; handlers of the drawing event then call the functions
 * here, which queue paint functions and blocked rectangles with the interface. The queue is
 * painted later, in the order of the calls. Only the open scroll area and the text being edited
 * are remembered between calls.
 */
#include "engine/ui/debug_ui.h"

#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/ui/interface.h"
#include "engine/ui/painter.h"

namespace Engine::DebugUi {
namespace {

constexpr Color buttonColor{0.35f, 0.35f, 0.38f, 0.9f};
constexpr Color fieldColor{0, 0, 0, 0.7f};
constexpr float wheelPixels = 60;

struct DebugState : Object {
    DebugState() {
        Runtime::Get<Interface>().overlayWanted.Subscribe(this, [this] {
            // A handler that left a scroll area open must not shift the next frame's widgets.
            scroll.reset();
            Log::Guarded(*this, [this] { drawing.Raise(); });
        });
    }

    struct Scroll {
        Rect view;
        Vec2 origin;
    };

    Event<> drawing;
    std::optional<Scroll> scroll;
    // Only compared by address, so a caller has to keep its string in one place for as long as it
    // is edited.
    const std::string* edited = nullptr;
};

DebugState& State() {
    return Runtime::Get<DebugState>();
}

Rect OnScreen(Area area) {
    const Vec2 corner = Vec2(area.x, area.y) + (State().scroll ? State().scroll->origin : Vec2(0));
    // Areas count down from the top, the screen up from the bottom: at a height of 1080, y 100 and
    // height 50 span 930 to 980.
    const float top = Screen::Size().y - corner.y;
    return {{corner.x, top - area.height}, {corner.x + area.width, top}};
}

void Queue(std::function<void(Painter&)> draw) {
    Runtime::Get<Interface>().overlay.drawing.push_back(std::move(draw));
}

/// Keeps presses there from the canvases, and tells whether one began in this frame.
bool TakePress(Rect rect) {
    Runtime::Get<Interface>().overlay.blocked.push_back(rect);
    return std::ranges::any_of(Pointers(), [&](const Touch& pointer) {
        return pointer.phase == TouchPhase::Began && rect.Contains(pointer.position);
    });
}

TextBlock Set(std::string_view text, const Style& style, float width) {
    return Runtime::Get<Typesetter>().Set(text, {static_cast<float>(style.fontSize)}, style.wrap ? width : INFINITY);
}

void Write(Area area, std::string_view text, const Style& style, Vec2 align) {
    const Rect rect = OnScreen(area);
    const auto& scroll = State().scroll;
    if (scroll && (rect.max.y < scroll->view.min.y || rect.min.y > scroll->view.max.y)) return;
    // Painting happens after the caller has returned, so the text is copied and the rectangle is
    // already fixed.
    Queue([=, text = std::string(text)](Painter& painter) {
        painter.Draw(Set(text, style, area.width), rect, align, {style.color});
    });
}

}  // namespace

Event<>& Drawing() {
    return State().drawing;
}

bool Button(Area area, std::string_view text, const Style& style) {
    Box(area, buttonColor);
    Write(area, text, style, Vec2(0.5f));
    return TakePress(OnScreen(area));
}

void Label(Area area, std::string_view text, const Style& style) {
    Write(area, text, style, {0, 1});
}

void Box(Area area, Color color) {
    Queue([rect = OnScreen(area), color](Painter& painter) { painter.Draw(Sprite(), rect, {color}); });
}

void TextField(Area area, std::string& text) {
    const std::string*& edited = State().edited;
    // EditLine ends on any new press, so it must run before TakePress, which lets a press on this
    // field start it again.
    if (edited == &text && !EditLine(text)) edited = nullptr;
    if (TakePress(OnScreen(area))) edited = &text;
    Box(area, fieldColor);
    Write(area, " " + text + (edited == &text ? "|" : ""), {}, {0, 0.5f});
}

void BeginScroll(Area view, Vec2& position, Vec2 contentSize) {
    const Rect rect = OnScreen(view);
    if (rect.Contains(Input::MousePosition())) position.y -= Input::WheelDelta() * wheelPixels;
    for (const Touch& touch : Input::Touches()) {
        if (rect.Contains(touch.position)) position.y += touch.delta.y;
    }
    // Content shorter than the view stays at 0; 900 in a view of 300 scrolls up to 600.
    position = glm::clamp(position, Vec2(0), glm::max(contentSize - rect.size(), 0.0f));
    // With the view at y 100 and a position of 40 the origin is 60, so content at y 40 lands on
    // the view's top edge.
    State().scroll = {rect, Vec2(view.x, view.y) - position};
    Queue([rect](Painter& painter) { painter.SetClip(rect); });
}

void EndScroll() {
    State().scroll.reset();
    Queue([](Painter& painter) { painter.SetClip({Vec2(0), Screen::Size()}); });
}

float TextHeight(std::string_view text, const Style& style, float width) {
    return Set(text, style, width).size.y;
}

}  // namespace Engine::DebugUi
