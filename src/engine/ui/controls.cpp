/*
 * Turns pointer events and typed keys into the state of widgets and shows that state by moving
 * anchors, sizes or label text. Presses and drags arrive through the handler overrides, while text
 * editing and list motion advance in the per-frame updates. The slider and the list each send
 * their changes through one clamping setter, which also places the parts that show the result.
 * List motion has three sources, a drag, a fling and a glide, and two flags and a velocity decide
 * which one is in charge.
 */
#include "engine/ui/interface.h"
#include "engine/ui/ui.h"

namespace Engine {
namespace {

// How fast a flung list slows down and a gliding one closes in, as the share left after a second is e^-rate.
constexpr float flingFriction = 5;
constexpr float glideRate = 12;
constexpr float focusSeconds = 0.15f;

}  // namespace

bool EditLine(std::string& text) {
    text += Input::TypedText();
    // UTF-8 characters may span several bytes, so the continuation bytes go first and the lead
    // byte last: for C3 A9 the loop drops A9 and the next line drops C3.
    if (Input::WasPressed(Key::Backspace)) {
        while (text.size() > 1 && (text.back() & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
    const auto began = [](const Touch& pointer) { return pointer.phase == TouchPhase::Began; };
    // Checked after the text has changed, so what was typed in the frame of Enter is kept. Escape
    // keeps it too.
    return !Input::WasPressed(Key::Enter) && !Input::WasPressed(Key::Escape) && std::ranges::none_of(Pointers(), began);
}

void Control::Describe(Fields& fields) {
    fields("interactable", interactable);
}

bool Control::IsInteractable() const {
    for (const SceneObject* above = &object(); above; above = above->parent()) {
        const CanvasGroup* group = above->Get<CanvasGroup>();
        if (group && !group->interactable) return false;
    }
    return interactable && enabled();
}

void Button::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("shortcut", shortcut);
}

void Button::OnClick(const PointerEvent&) {
    if (IsInteractable()) clicked.Raise();
}

void Slider::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("minValue", minValue);
    fields("maxValue", maxValue);
    fields("wholeNumbers", wholeNumbers);
    fields("value", value_);
    fields("fill", fill_);
    fields("handle", handle_);
    // PlaceParts divides by this range, and std::clamp needs its bounds in order.
    fields.Expect(maxValue > minValue, "maxValue", "more than minValue");
    value_ = std::clamp(value_, minValue, maxValue);
}

void Slider::OnEnable() {
    PlaceParts();
}

void Slider::OnPointerDown(const PointerEvent& pointer) {
    Follow(pointer);
}

void Slider::OnDrag(const PointerEvent& pointer) {
    Follow(pointer);
}

void Slider::Follow(const PointerEvent& pointer) {
    // The handle's anchors are shares of its parent, so the press must be measured along that
    // parent too.
    const Placed track = Place(handle_ ? *handle_->object().parent() : object());
    if (!IsInteractable() || track.size.x <= 0) return;
    // On a track 200 wide with a range of 0 to 10, a press at 50 gives 2.5. Beyond the ends this
    // extrapolates, and SetValue clamps it.
    SetValue(std::lerp(minValue, maxValue, track.ToLocal(pointer.position).x / track.size.x));
}

void Slider::SetValue(float value) {
    value = std::clamp(wholeNumbers ? std::round(value) : value, minValue, maxValue);
    // The exchange returns the old value. The parts move before the event, so handlers find the
    // slider up to date.
    const bool changed = std::exchange(value_, value) != value;
    PlaceParts();
    if (changed) valueChanged.Raise(value);
}

void Slider::PlaceParts() {
    const float share = (value_ - minValue) / (maxValue - minValue);
    if (fill_) fill_->anchorMax.x = share;
    if (handle_) handle_->anchorMin.x = handle_->anchorMax.x = share;
}

void TextField::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("text", text_);
    fields.Required("label", label_);
}

void TextField::OnClick(const PointerEvent&) {
    editing_ = IsInteractable();
}

void TextField::SetText(std::string text) {
    text_ = std::move(text);
}

void TextField::OnUpdate() {
    if (editing_) {
        std::string edited = text_;
        // A press on the field itself ends editing as well; the click on its release starts it
        // again.
        editing_ = EditLine(edited);
        SetText(std::move(edited));
    }
    label_->SetText(editing_ ? text_ + "|" : text_);
}

void FocusSizeEffect::Describe(Fields& fields) {
    fields("growth", growth_);
}

void FocusSizeEffect::SetFocused(bool focused) {
    UiRect& rect = UiRect::Of(object());
    // Taken only once, because a later size may be that of a half-finished tween.
    if (!restingSize_) restingSize_ = rect.size;
    Tweens::Kill(rect);
    Tweens::To(rect, rect.size, focused ? *restingSize_ + growth_ : *restingSize_, focusSeconds).InRealTime();
}

void ScrollList::Describe(Fields& fields) {
    fields.Required("content", content_);
    fields("bar", bar_);
}

void ScrollList::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    gliding_ = false;
    velocity_ = 0;
}

void ScrollList::OnDrag(const PointerEvent& pointer) {
    const float units = pointer.delta.y / Canvas::Scale();
    SetOffset(offset_ + units);
    // Half old and half new, to smooth uneven frames: from rest, 15 units in 0.05 seconds is a
    // speed of 300 and stores 150.
    if (Time::RealDelta() > 0) velocity_ = std::lerp(velocity_, units / Time::RealDelta(), 0.5f);
}

void ScrollList::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollList::AddFocusPoint(SceneObject& entry) {
    focusPoints_.emplace_back(entry);
}

void ScrollList::Focus(SceneObject& entry) {
    focused_ = entry;
    for (const Ref<SceneObject>& point : focusPoints_) {
        if (auto* effect = point ? point->Get<FocusSizeEffect>() : nullptr) effect->SetFocused(point == focused_);
    }
}

void ScrollList::CenterOn(SceneObject& entry) {
    Focus(entry);
    ScrollBy(OffsetOf(entry) - offset_);
}

void ScrollList::MoveTo(SceneObject& entry) {
    Focus(entry);
    gliding_ = true;
    velocity_ = 0;
}

void ScrollList::ScrollBy(float units) {
    gliding_ = false;
    velocity_ = 0;
    SetOffset(offset_ + units);
}

float ScrollList::OffsetOf(const SceneObject& entry) const {
    const Placed content = Place(content_->object());
    // Measured down from the top: with content 1000 high, an entry centred 700 above its bottom
    // and a view of 400, the offset is 100.
    return content.size.y - content.ToLocal(Ui::ScreenRect(entry).center()).y - Place(object()).size.y / 2;
}

void ScrollList::SetOffset(float offset) {
    const float view = Place(object()).size.y;
    // At least the view, so the clamp's upper bound is not negative, and at least 1, so the bar's
    // division has no zero.
    const float whole = std::max({content_->Size().y, view, 1.0f});
    offset_ = std::clamp(offset, 0.0f, whole - view);
    content_->position.y = offset_;
    if (!bar_) return;
    bar_->object().SetActive(whole > view);
    bar_->anchorMin.y = 1 - (offset_ + view) / whole;
    bar_->anchorMax.y = 1 - offset_ / whole;
}

void ScrollList::OnLateUpdate() {
    const float seconds = Time::RealDelta();
    // Decays faster during a drag, so a finger that rests before letting go leaves little fling.
    velocity_ *= std::exp(-flingFriction * seconds * (dragging_ ? 4 : 1));
    if (gliding_ && focused_) {
        // The target is worked out anew in each frame, so it follows a changing layout. The glide
        // holds the entry until a drag or ScrollBy ends it.
        SetOffset(std::lerp(OffsetOf(*focused_), offset_, std::exp(-glideRate * seconds)));
    } else if (!dragging_) {
        SetOffset(offset_ + velocity_ * seconds);
    }
}

}  // namespace Engine
