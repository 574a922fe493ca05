#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace Engine {

class UiRect;

/// On an entry of a ScrollList: the entry grows by `growth` while it has the list's focus.
class FocusSizeEffect : public Component {
public:
    void Describe(Fields& fields) override;
    void SetFocused(bool focused);

private:
    Vec2 growth_{0};
    std::optional<Vec2> restingSize_;
};

/// A window on to a taller `content`, moved by drags and the wheel. It runs on the real-time clock.
class ScrollList : public Component, public IDragHandler {
public:
    void Describe(Fields& fields) override;
    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent&) override;

    /// Makes an entry one that can have the focus.
    void AddFocusPoint(SceneObject& entry);
    /// Focuses the entry and brings it as near to the middle as the ends allow: at once, or gliding.
    void CenterOn(SceneObject& entry);
    void MoveTo(SceneObject& entry);
    SceneObject* focused() const { return focused_.get(); }

    /// Units from the top.
    float offset() const { return offset_; }
    void ScrollBy(float units);

private:
    void OnLateUpdate() override;
    void Focus(SceneObject& entry);
    float OffsetOf(const SceneObject& entry) const;
    void SetOffset(float offset);

    Ref<UiRect> content_;
    Ref<UiRect> bar_;
    std::vector<Ref<SceneObject>> focusPoints_;
    Ref<SceneObject> focused_;
    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    bool gliding_ = false;
};

}  // namespace Engine
