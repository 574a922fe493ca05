#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/ui/placement.h"
#include "engine/ui/pointer.h"

namespace Engine {

class Canvas;
class Control;
class Painter;

/// The enabled canvases: it hands them the pointers' events, and draws them.
class Interface : public Object {
public:
    /// Something laid over all canvases that is no scene object.
    struct Overlay {
        std::vector<Rect> blocked;
        std::vector<std::function<void(Painter&)>> drawing;
    };

    Interface();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// The outermost ones, from back to front.
    std::vector<Canvas*> Canvases() const;

    SceneObject* HitTest(Vec2 point) const;
    /// Whether a press that began there now would be taken for the rest of a double tap, and so be refused by a window
    /// that opened after the tap began.
    bool Refuses(Vec2 point) const;
    /// Whether a plain opaque colour of it fills the whole screen, so that nothing under it shows.
    bool CoversScreen() const;

    /// Raised before the pointers are handled, to fill the overlay anew.
    Event<> overlayWanted;
    Overlay overlay;

private:
    struct Press {
        PointerEvent pointer;
        Ref<Component> pressed;
        Ref<Component> dragged;
        bool dragging = false;
    };

    /// The latest press of any pointer, with the time at which its gesture began: its own, or that of the press it
    /// followed closely enough to be the second of a double tap.
    struct Tap {
        int pointer = 0;
        double began = -std::numeric_limits<double>::infinity();
        double ended = -std::numeric_limits<double>::infinity();
        Vec2 at{0};
        /// A click on the world under the locked cursor, which has no place on the screen.
        bool anywhere = false;
    };

    void HandlePointers();
    /// When the gesture that a press beginning now belongs to began.
    double GestureBegan(Vec2 point) const;
    void BeginTap(int pointer, std::optional<Vec2> point);
    void EndTap(int pointer);
    void Handle(const Touch& touch);
    void Begin(const Touch& touch);
    void Move(Press& press);
    void End(Press press, bool cancelled);
    void Hover();

    void Draw();
    void Draw(Painter& painter, const Placed& widget, float pixelsPerUnit, Vec4 tint) const;
    Vec4 TintOf(const Control& control) const;
    /// The tint that a widget's own fade and state make of its parent's; none if it is switched off.
    Vec4 TintThrough(const SceneObject& object, Vec4 tint) const;
    bool Covers(const Placed& widget, float alpha) const;

    std::vector<Canvas*> canvases_;
    std::vector<Press> presses_;
    Tap lastTap_;
    Ref<Component> hovered_;
};

/// The touches of this frame, with the free mouse's left button as one more.
std::vector<Touch> Pointers();

/// Applies this frame's typing to a line of text. False once the typing is over.
bool EditLine(std::string& text);

}  // namespace Engine
