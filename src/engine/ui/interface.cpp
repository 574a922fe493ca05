/*
 * Routes pointers to widgets and paints the canvases, once each per frame in separate phases. The
 * pointer phase gathers the debug overlay, then turns touches and the mouse into presses that live
 * from their start to their release or cancellation, and sends each step to the handlers found by
 * a hit test. The draw phase walks the same tree of placed widgets, passing tint, scale and clip
 * down, and paints the overlay last. Hit tests go through that tree in the reverse of the drawing
 * order, so what is seen in front is asked first. The presses and the hovered control also decide
 * how controls are tinted.
 */
#include "engine/ui/interface.h"

#include "engine/animation/tween_animation.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/input/window.h"
#include "engine/render/renderer.h"
#include "engine/ui/painter.h"
#include "engine/ui/ui.h"

namespace Engine {
namespace {

constexpr int mousePointer = -1;
/// Canvas units that a press on a button may wander before it becomes a drag of what the button is in.
constexpr float dragThreshold = 12;
constexpr float wheelUnits = 70;
/// How soon, and in canvas units how near, a press must follow the last one to be the second of a double tap.
constexpr double doubleTapSeconds = 0.4;
constexpr float doubleTapReach = 64;

constexpr Vec4 hoveredTint{1.12f, 1.12f, 1.12f, 1};
constexpr Vec4 heldTint{0.8f, 0.8f, 0.8f, 1};
constexpr Vec4 disabledTint{0.75f, 0.75f, 0.75f, 0.55f};

/// The nearest live component with this interface, on the object or above it.
template <class Handler>
Component* HandlerOf(const SceneObject* object) {
    for (; object; object = object->parent()) {
        for (const auto& component : object->components()) {
            if (component->live() && dynamic_cast<Handler*>(component.get())) return component.get();
        }
    }
    return nullptr;
}

template <class Handler>
void Send(const Ref<Component>& target, void (Handler::*event)(const PointerEvent&), PointerEvent pointer) {
    // An empty target is skipped, so callers may send to a handler that was never found or has
    // gone.
    if (target) Log::Guarded(*target, [&] { (dynamic_cast<Handler&>(*target).*event)(pointer); });
}

bool TakesPresses(const Component& component) {
    // A graphic goes by its flag alone; other components take presses if they handle pointers.
    if (const auto* graphic = dynamic_cast<const Graphic*>(&component)) return graphic->blocksPresses;
    return dynamic_cast<const IPressHandler*>(&component) || dynamic_cast<const IDragHandler*>(&component);
}

bool IsSwitchedOff(const SceneObject& object) {
    const Canvas* canvas = object.Get<Canvas>();
    return canvas && !canvas->enabled();
}

SceneObject* Hit(const Placed& widget, Vec2 point) {
    const CanvasGroup* group = widget.object->Get<CanvasGroup>();
    // Both cases take the whole subtree out of the test, so a press goes on to whatever is behind
    // it.
    if (IsSwitchedOff(*widget.object) || (group && !group->blocksPresses)) return nullptr;
    const bool inside = widget.Contains(point);
    // Without clipping the search goes on, because children may reach outside their parent and can
    // still be hit there.
    if (widget.clips && !inside) return nullptr;

    const std::vector<Placed> children = PlaceChildren(widget);
    // Later children are drawn over earlier ones and all of them over the widget, so they are
    // asked last to first, before the widget itself.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (SceneObject* hit = Hit(*child, point)) return hit;
    }
    // Whether a control is interactable does not matter here: a dimmed button still keeps the
    // press from what lies behind it.
    const auto takes = [](const auto& component) { return component->enabled() && TakesPresses(*component); };
    return inside && std::ranges::any_of(widget.object->components(), takes) ? widget.object : nullptr;
}

/// When the latest window or popup under the point was shown: what keeps presses from whatever is behind it.
double SurfaceShownAt(const SceneObject* object) {
    // With nothing under the point this stays below any time, so Refuses says no.
    double latest = -std::numeric_limits<double>::infinity();
    for (; object; object = object->parent()) {
        for (const auto& component : object->components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->live() && graphic->blocksPresses) latest = std::max(latest, graphic->liveSince());
        }
    }
    return latest;
}

/// The scale to rasterise for: one that is being animated would ask for new pictures in every frame.
float RestingScale(const SceneObject& object) {
    const float scale = std::abs(object.transform().localScale().x);
    return scale == 1 || scale == 0 || object.Get<TweenAnimation>() || Tweens::IsTweening(object.transform()) ? 1
                                                                                                              : scale;
}

template <class Kind>
void PaintAll(Painter& painter, const Placed& widget) {
    for (const auto& component : widget.object->components()) {
        const auto* graphic = dynamic_cast<const Kind*>(component.get());
        if (graphic && graphic->enabled() && graphic->color.a > 0) graphic->Paint(painter, widget.size);
    }
}

}  // namespace

std::vector<Touch> Pointers() {
    std::vector<Touch> pointers = Input::Touches();
    if (Input::CursorLocked()) return pointers;
    // The delta is not filled in; Handle works it out from the positions.
    const auto add = [&](TouchPhase phase) { pointers.push_back({mousePointer, phase, Input::MousePosition()}); };
    if (Input::WasPressed(MouseButton::Left)) {
        add(TouchPhase::Began);
    } else if (Input::IsHeld(MouseButton::Left)) {
        add(TouchPhase::Moved);
    } else if (Input::WasReleased(MouseButton::Left)) {
        // A button let go while the window lacks focus is cancelled, so it does not click.
        add(Input::HasFocus() ? TouchPhase::Ended : TouchPhase::Cancelled);
    }
    return pointers;
}

Interface::Interface() {
    Runtime::On(Phase::Pointer, this, [this] { HandlePointers(); });
    Runtime::On(Phase::DrawInterface, this, [this] { Draw(); });
    // The renderer keeps this callback and could call it after the interface has gone, so the
    // lifetime flag is tested before any member is touched.
    Renderer::Get().coveredFully = [this, alive = lifetime()] { return *alive && CoversScreen(); };
}

void Interface::Add(Canvas& canvas) {
    canvases_.push_back(&canvas);
}

void Interface::Remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> Interface::Canvases() const {
    std::vector<Canvas*> outermost = canvases_;
    // A canvas inside another is placed, drawn and hit as part of the outer one, so listing it
    // would handle it twice.
    std::erase_if(outermost, [](const Canvas* canvas) {
        const SceneObject* parent = canvas->object().parent();
        return parent && parent->GetAbove<Canvas>();
    });
    // Back to front. The stable sort keeps canvases of equal order as they were enabled, with the
    // later one in front.
    std::ranges::stable_sort(outermost, {}, &Canvas::order);
    return outermost;
}

SceneObject* Interface::HitTest(Vec2 point) const {
    const std::vector<Canvas*> canvases = Canvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (SceneObject* hit = Hit(Place((*canvas)->object()), point)) return hit;
    }
    return nullptr;
}

// If a tap begins at 10.0 and ends at 10.1, when it opens a window, a press at 10.3 still belongs
// to the gesture of 10.0 and is refused. One at 10.8 starts its own gesture and is accepted.
bool Interface::Refuses(Vec2 point) const {
    // Shown in the frame in which the gesture began is shown after it: the frame handles the press first.
    return SurfaceShownAt(HitTest(point)) >= GestureBegan(point);
}

double Interface::GestureBegan(Vec2 point) const {
    const bool near = lastTap_.anywhere || glm::distance(point, lastTap_.at) <= doubleTapReach * Canvas::Scale();
    // Until a tap has ended its end is infinity, which makes the difference minus infinity: a
    // second press while the first is held belongs to the same gesture.
    return near && Time::RealNow() - lastTap_.ended <= doubleTapSeconds ? lastTap_.began : Time::RealNow();
}

void Interface::BeginTap(int pointer, std::optional<Vec2> point) {
    // Read before the last tap is replaced, so a row of quick taps keeps the start of its first
    // one.
    const double began = point ? GestureBegan(*point) : Time::RealNow();
    lastTap_ = {pointer, began, std::numeric_limits<double>::infinity(), point.value_or(Vec2(0)), !point};
}

void Interface::EndTap(int pointer) {
    // An earlier finger's release must not end the tap of a later one.
    if (lastTap_.pointer == pointer) lastTap_.ended = Time::RealNow();
}

void Interface::HandlePointers() {
    // Emptied and refilled before any press is handled, because Begin reads the blocked areas of
    // this frame.
    overlay = {};
    overlayWanted.Raise();

    // A click on the world counts too: the window it opens is freed of the cursor in time for the second click.
    if (Input::CursorLocked() && Input::WasPressed(MouseButton::Left)) BeginTap(mousePointer, std::nullopt);
    if (Input::CursorLocked() && Input::WasReleased(MouseButton::Left)) EndTap(mousePointer);

    const std::vector<Touch> pointers = Pointers();
    // The mouse vanishes without a release when the cursor is locked under a held button.
    for (const Press& press : std::vector(presses_)) {
        // The loop runs over a copy, since End erases from the list.
        if (std::ranges::find(pointers, press.pointer.id, &Touch::id) == pointers.end()) End(press, true);
    }
    for (const Touch& pointer : pointers) Handle(pointer);
    Hover();
}

void Interface::Handle(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) return Begin(touch);
    // Comes before the search for a press, so a tap that hit no widget can still be the first of a
    // double tap.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) EndTap(touch.id);
    const auto press = std::ranges::find(presses_, touch.id, [](const Press& each) { return each.pointer.id; });
    if (press == presses_.end()) return;

    // The delta needs the old position, which the next line overwrites.
    press->pointer.delta = touch.position - press->pointer.position;
    press->pointer.position = touch.position;
    // A stick that is hidden under the thumb must spring back, and a button that has gone must not fire.
    const bool lost = !(press->pressed && press->pressed->live()) && !(press->dragged && press->dragged->live());
    if (lost || touch.phase == TouchPhase::Cancelled) return End(*press, true);
    // Also runs in the frame of the release, so the last bit of motion arrives before the end.
    if (press->pointer.delta != Vec2(0)) Move(*press);
    if (touch.phase == TouchPhase::Ended) End(*press, false);
}

void Interface::Begin(const Touch& touch) {
    if (std::ranges::any_of(overlay.blocked, [&](const Rect& area) { return area.Contains(touch.position); })) return;
    // A window that opened under a gesture, such as the first click of a double click, takes no part of it.
    const bool refused = Refuses(touch.position);
    // Refuses has to be asked first, as this replaces the tap it compares with. A refused press is
    // still recorded, so a quick third one is refused too.
    BeginTap(touch.id, touch.position);
    if (refused) return;
    const SceneObject* hit = HitTest(touch.position);
    // The two handlers are looked up separately: on a button in a list, the button takes the press
    // and the list takes the drag.
    const Press press{{touch.id, touch.position, Vec2(0), touch.position},
                      HandlerOf<IPressHandler>(hit),
                      HandlerOf<IDragHandler>(hit)};
    // One finger to a widget: a second would fight the first over a stick or a slider.
    const auto shares = [&](const Press& other) {
        return (press.pressed && other.pressed == press.pressed) || (press.dragged && other.dragged == press.dragged);
    };
    // Sharing either handler with a press under way is enough to drop the new one.
    if ((!press.pressed && !press.dragged) || std::ranges::any_of(presses_, shares)) return;
    presses_.push_back(press);
    Send(press.pressed, &IPressHandler::OnPointerDown, press.pointer);
}

void Interface::Move(Press& press) {
    if (!press.dragged) return;
    if (!press.dragging) {
        // A widget that handles both, like a slider, drags at the first movement. Only a press on
        // one object inside another has to travel first: at a scale of 2, 24 pixels.
        if (press.pressed && &press.pressed->object() != &press.dragged->object()) {
            const float travelled = glm::distance(press.pointer.position, press.pointer.pressPosition);
            if (travelled < dragThreshold * Canvas::Scale()) return;
            // Clearing the pressed handler here means that End sends it neither a second release
            // nor a click.
            Send(std::exchange(press.pressed, nullptr), &IPressHandler::OnPointerUp, press.pointer);
        }
        press.dragging = true;
        Send(press.dragged, &IDragHandler::OnBeginDrag, press.pointer);
    }
    Send(press.dragged, &IDragHandler::OnDrag, press.pointer);
}

// Takes a copy, because the first line erases the entry that the caller may have passed. Handlers
// therefore run with the press already gone from the list.
void Interface::End(Press press, bool cancelled) {
    std::erase_if(presses_, [&](const Press& each) { return each.pointer.id == press.pointer.id; });
    Send(press.pressed, &IPressHandler::OnPointerUp, press.pointer);
    // The hit test is repeated at the release, so sliding off a button before letting go does not
    // click it.
    if (!cancelled && press.pressed && press.pressed == HandlerOf<IPressHandler>(HitTest(press.pointer.position))) {
        Send(press.pressed, &IPressHandler::OnClick, press.pointer);
    }
    if (press.dragging) Send(press.dragged, &IDragHandler::OnEndDrag, press.pointer);
}

void Interface::Hover() {
    hovered_ = nullptr;
    if (Input::CursorLocked() || Input::TouchMode()) return;
    // In a frame that draws nothing the hover tint would not be seen, so the hit test is spared
    // unless the wheel has turned.
    if (Input::WheelDelta() == 0 && !Window::Drawing()) return;

    const SceneObject* hit = HitTest(Input::MousePosition());
    hovered_ = HandlerOf<IPressHandler>(hit);
    ScrollList* list = hit && Input::WheelDelta() != 0 ? hit->GetAbove<ScrollList>() : nullptr;
    // A positive wheel delta lowers the offset, which moves towards the top of the list.
    if (list) list->ScrollBy(-Input::WheelDelta() * wheelUnits);
}

void Interface::Draw() {
    if (!Window::Drawing()) return;
    Painter& painter = Runtime::Get<Painter>();
    painter.Begin();
    for (const Canvas* canvas : Canvases()) Draw(painter, Place(canvas->object()), Canvas::Scale(), Vec4(1));
    // The overlay is laid out in pixels, so it is painted without scale or tint.
    painter.SetSpace(Mat3(1), 1, Vec4(1));
    for (const auto& draw : overlay.drawing) draw(painter);
    painter.End();
}

bool Interface::CoversScreen() const {
    return std::ranges::any_of(Canvases(), [&](const Canvas* canvas) { return Covers(Place(canvas->object()), 1); });
}

bool Interface::Covers(const Placed& widget, float alpha) const {
    // Faded and clipped as Draw does.
    const SceneObject& object = *widget.object;
    // Alpha only shrinks on the way down, so once it is below 1 nothing deeper can be opaque.
    alpha = TintThrough(object, Vec4(1, 1, 1, alpha)).a;
    if (alpha < 1) return false;
    const UiImage* image = object.Get<UiImage>();
    const bool upright = widget.toScreen[0][1] == 0 && widget.toScreen[1][0] == 0;
    // Only a full, opaque, upright box without a sprite counts: a sprite may have transparent
    // parts, and the bounds of a turned box are larger than the box.
    if (image && image->enabled() && !image->sprite && image->color.a >= 1 && image->fillAmount >= 1 && upright) {
        const Rect bounds = widget.ScreenBounds();
        if (glm::all(glm::lessThanEqual(bounds.min, Vec2(0))) &&
            glm::all(glm::greaterThanEqual(bounds.max, Vec2(Screen::Size())))) {
            return true;
        }
    }
    // Children of a clipping widget are left out, because their bounds could claim more than is
    // shown.
    return !widget.clips &&
           std::ranges::any_of(PlaceChildren(widget), [&](const Placed& child) { return Covers(child, alpha); });
}

Vec4 Interface::TintOf(const Control& control) const {
    if (!control.interactable) return disabledTint;
    // Held is tested before hovered, as the mouse is usually over the button it holds down.
    if (std::ranges::any_of(presses_, [&](const Press& press) { return press.pressed == &control; })) return heldTint;
    return hovered_ == &control ? hoveredTint : Vec4(1);
}

Vec4 Interface::TintThrough(const SceneObject& object, Vec4 tint) const {
    // The result is handed on to the children, so a button's label is tinted with it. Alphas
    // multiply: a disabled control in a group at 0.5 is drawn at 0.275.
    if (const CanvasGroup* group = object.Get<CanvasGroup>()) tint.a *= Clamp01(group->alpha);
    if (const Control* control = object.Get<Control>()) tint *= TintOf(*control);
    // Zero alpha makes Draw stop here and leave out everything below a disabled canvas.
    return IsSwitchedOff(object) ? Vec4(0) : tint;
}

void Interface::Draw(Painter& painter, const Placed& widget, float pixelsPerUnit, Vec4 tint) const {
    const SceneObject& object = *widget.object;
    tint = TintThrough(object, tint);
    if (tint.a == 0) return;
    pixelsPerUnit *= RestingScale(object);

    // A widget without area paints nothing itself, but its children may have a size and are still
    // visited.
    if (widget.size.x * widget.size.y > 0) {
        painter.SetSpace(widget.toScreen, pixelsPerUnit, tint);
        // One pass for each kind puts text over images, whatever the order of the components.
        PaintAll<UiImage>(painter, widget);
        PaintAll<RawImage>(painter, widget);
        PaintAll<Text>(painter, widget);
    }

    const Rect outer = painter.clip();
    if (widget.clips) {
        const Rect bounds = widget.ScreenBounds();
        // Intersected with the clip around it, so a nested view cannot show more than its parent
        // does.
        painter.SetClip({glm::max(outer.min, bounds.min), glm::min(outer.max, bounds.max)});
    }
    for (const Placed& child : PlaceChildren(widget)) Draw(painter, child, pixelsPerUnit, tint);
    // Puts the clip back for the siblings that are drawn next.
    painter.SetClip(outer);
}

float Canvas::Scale() {
    const Vec2 scale = Vec2(Screen::Size()) / referenceSize;
    // The smaller ratio keeps the whole reference area on the screen: twice its width but 1.5
    // times its height gives 1.5.
    return std::min(scale.x, scale.y);
}

void Canvas::Describe(Fields& fields) {
    fields("order", order);
}

void Canvas::OnEnable() {
    Runtime::Get<Interface>().Add(*this);
}

void Canvas::OnDisable() {
    // At shutdown the interface may be gone before the canvas, so it is looked up without being
    // required.
    if (Interface* interface = Runtime::TryGet<Interface>()) interface->Remove(*this);
}

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", alpha);
    fields("interactable", interactable);
    fields("blocksPresses", blocksPresses);
}

namespace Ui {

Rect ScreenRect(const SceneObject& widget) {
    return Place(widget).ScreenBounds();
}

bool IsShown(const SceneObject& widget) {
    for (const SceneObject* object = &widget; object; object = object->parent()) {
        const CanvasGroup* group = object->Get<CanvasGroup>();
        if (IsSwitchedOff(*object) || (group && group->alpha <= 0)) return false;
    }
    return widget.active() && widget.GetAbove<Canvas>();
}

SceneObject* HitTest(Vec2 screenPoint) {
    return Runtime::Get<Interface>().HitTest(screenPoint);
}

bool CanPress(const SceneObject& widget) {
    const Vec2 middle = ScreenRect(widget).center();
    // A middle outside the screen cannot be pressed, even if the widget is placed and in front
    // there.
    const SceneObject* hit = Rect{Vec2(0), Screen::Size()}.Contains(middle) ? HitTest(middle) : nullptr;
    // Hitting something inside the widget counts as well, such as a control within a panel.
    return hit && (hit == &widget || hit->IsBelow(widget));
}

bool RefusesPress(Vec2 screenPoint) {
    return Runtime::Get<Interface>().Refuses(screenPoint);
}

bool PressShortcut(Key key) {
    Ref<Button> frontmost;
    for (const Canvas* canvas : Runtime::Get<Interface>().Canvases()) {
        for (const Ref<Button>& button : canvas->object().GetAllBelow<Button>()) {
            // Canvases come back to front, so a later match replaces an earlier one.
            if (button->shortcut == key && button->IsInteractable() && CanPress(button->object())) frontmost = button;
        }
    }
    if (!frontmost) return false;
    // Raised only after the search, because a handler may change the canvases being walked. It
    // bypasses OnClick, hence the test for interactable above.
    frontmost->clicked.Raise();
    return true;
}

}  // namespace Ui
}  // namespace Engine
