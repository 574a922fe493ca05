#pragma once

#include <functional>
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

    void HandlePointers();
    void Handle(const Touch& touch);
    void Begin(const Touch& touch);
    void Move(Press& press);
    void End(Press press, bool cancelled);
    void Hover();

    void Draw();
    void Draw(Painter& painter, const Placed& widget, float pixelsPerUnit, Vec4 tint) const;
    Vec4 TintOf(const Control& control) const;

    std::vector<Canvas*> canvases_;
    std::vector<Press> presses_;
    Ref<Component> hovered_;
};

/// The touches of this frame, with the free mouse's left button as one more.
std::vector<Touch> Pointers();

/// Applies this frame's typing to a line of text. False once the typing is over.
bool EditLine(std::string& text);

}  // namespace Engine
