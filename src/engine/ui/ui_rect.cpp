/*
 * Reads the fields that place a widget and its children, and lets code set a UiRect directly. A
 * place may be a name or numbers, and both end up as shares of the parent. UiRect::Describe must
 * settle anchors, pivot, position and size before the margin, which is folded into the last two
 * and not kept.
 */
#include "engine/ui/ui_rect.h"

#include "engine/ui/placement.h"

namespace Engine {
namespace {

struct Preset {
    std::string_view name;
    Vec2 min, max = min;
};

// DescribePoint accepts just the first nine presets, whose min and max are equal, so presets that
// stretch must come after them.
constexpr std::size_t pointCount = 9;
constexpr Preset presets[] = {{"top_left", {0, 1}},
                              {"top", {0.5f, 1}},
                              {"top_right", {1, 1}},
                              {"left", {0, 0.5f}},
                              {"center", {0.5f, 0.5f}},
                              {"right", {1, 0.5f}},
                              {"bottom_left", {0, 0}},
                              {"bottom", {0.5f, 0}},
                              {"bottom_right", {1, 0}},
                              {"fill", {0, 0}, {1, 1}},
                              {"fill_top", {0, 1}, {1, 1}},
                              {"fill_bottom", {0, 0}, {1, 0}},
                              {"fill_left", {0, 0}, {0, 1}},
                              {"fill_right", {1, 0}, {1, 1}},
                              {"fill_x", {0, 0.5f}, {1, 0.5f}},
                              {"fill_y", {0.5f, 0}, {0.5f, 1}}};

Rect ReadPreset(const Data& data, std::span<const Preset> allowed) {
    std::vector<std::string> known;
    for (const Preset& preset : allowed) {
        if (preset.name == data.Text()) return {preset.min, preset.max};
        known.emplace_back(preset.name);
    }
    data.FailUnknown("place", data.Text(), std::move(known));
}

Rect ReadAnchors(const Data& data) {
    if (data.IsScalar()) return ReadPreset(data, presets);
    // Two numbers give both corners the same point: [0.5, 1] pins to the middle of the top edge.
    if (data.Items().size() == 2) return {Read<Vec2>(data), Read<Vec2>(data)};
    const auto corners = Read<Vec4>(data);
    return {{corners.x, corners.y}, {corners.z, corners.w}};
}

}  // namespace

void DescribeSides(Fields& fields, std::string_view name, Vec4& sides) {
    Data data;
    if (!fields(name, data)) return;
    // Two values repeat for the opposite sides: [8, 4] gives left 8, top 4, right 8, bottom 4.
    sides = data.IsList() && data.Items().size() == 2 ? Vec4(Read<Vec2>(data), Read<Vec2>(data)) : Read<Vec4>(data);
}

void DescribePoint(Fields& fields, std::string_view name, Vec2& point) {
    Data data;
    if (!fields(name, data)) return;
    point = data.IsScalar() ? ReadPreset(data, std::span(presets, pointCount)).min : Read<Vec2>(data);
}

UiRect& UiRect::Of(SceneObject& object) {
    if (UiRect* rect = object.Get<UiRect>()) return *rect;
    UiRect& added = object.Add<UiRect>();
    // A new UiRect has its anchors together in the centre and no size, so it is stretched to fill
    // the parent.
    added.Stretch();
    return added;
}

void UiRect::Describe(Fields& fields) {
    const bool sized = fields("size", size);
    fields("hug", hug);
    if (Data anchor; fields("anchor", anchor)) {
        const Rect anchors = ReadAnchors(anchor);
        anchorMin = anchors.min;
        anchorMax = anchors.max;
        // A named place moves the pivot too: top_left sets it to (0, 1), so the widget hangs
        // inside that corner. The pivot field is read later and can override this.
        if (anchor.IsScalar()) pivot = anchors.center();
    } else if (!sized && hug == Hug::none) {
        Stretch();
    }
    DescribePoint(fields, "pivot", pivot);
    fields("at", position);
    fields("floating", floating);
    fields("clips", clips);

    Vec4 margin(0);
    DescribeSides(fields, "margin", margin);
    // The pivot decides how much each side pushes: margins of 10 with the pivot at (0, 1) move the
    // widget by (10, -10), while at the centre equal margins cancel out.
    position += Vec2(margin.x, margin.w) * (1.0f - pivot) - Vec2(margin.z, margin.y) * pivot;
    // Only an axis whose anchors differ shrinks; a pinned axis keeps its given size.
    size -= Total(margin) * Vec2(glm::notEqual(anchorMin, anchorMax));
}

Vec2 UiRect::Size() const {
    return Place(object()).size;
}

void UiRect::Stretch(Vec2 minimum, Vec2 maximum) {
    anchorMin = minimum;
    anchorMax = maximum;
    // Size is added to the distance between the anchors, so zero covers exactly that part.
    position = size = Vec2(0);
}

void UiRect::Pin(Vec2 anchor, Vec2 newPivot, Vec2 newSize, Vec2 newPosition) {
    anchorMin = anchorMax = anchor;
    pivot = newPivot;
    size = newSize;
    position = newPosition;
}

void Layout::Describe(Fields& fields) {
    fields("flow", flow);
    fields("gap", gap);
    DescribeSides(fields, "padding", padding);
    DescribePoint(fields, "align", align);
    fields("columns", columns);
    fields("rowHeight", rowHeight);
    fields.Expect(columns > 0, "columns", "at least one");
}

void AspectFitter::Describe(Fields& fields) {
    fields("mode", mode);
    fields("ratio", ratio);
    fields.Expect(ratio > 0, "ratio", "a positive number");
}

}  // namespace Engine
