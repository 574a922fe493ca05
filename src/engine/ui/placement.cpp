/*
 * Works out the size and the screen matrix of a widget from those of its parent, storing nothing
 * between calls. Place climbs to the outermost canvas and comes back down level by level, while
 * PlaceChildren does one level for a parent already placed. Both let Arrange give the children of
 * a Layout their slots and then have PlaceChild turn a slot, or else the child's own anchors, into
 * a Placed. Sizes that depend on content come from Hugged, which measures nested layouts
 * recursively.
 */
#include "engine/ui/placement.h"

#include "engine/ui/ui.h"

namespace Engine {
namespace {

constexpr float unlimited = 1e6f;

/// The room that a layout gives one child.
struct Slot {
    // PlaceChild finds a child's slot by this pointer.
    SceneObject* object;
    // Null for a child without a UiRect.
    const UiRect* rect;
    // The bottom left corner, in the parent's space.
    Vec2 corner{0};
    Vec2 size{0};
};

bool Hugs(const UiRect* rect, int axis) {
    return rect && (rect->hug == UiRect::Hug::both || rect->hug == (axis == 0 ? UiRect::Hug::x : UiRect::Hug::y));
}

int MainAxis(const Layout& layout) {
    return layout.flow == Layout::Flow::row ? 0 : 1;
}

// Declared ahead because Measure and Hugged call each other, one level of nested layouts at a
// time.
Vec2 Hugged(const SceneObject& object, const UiRect* rect, Vec2 size);

/// The children at the sizes that they ask for; those that share out the rest have none along the flow yet.
std::vector<Slot> Measure(const SceneObject& parent, const Layout& layout, Vec2 room) {
    std::vector<Slot> slots;
    const int along = MainAxis(layout), across = 1 - along;
    for (SceneObject* child : parent.children()) {
        if (!child->activeSelf()) continue;
        const UiRect* rect = child->Get<UiRect>();
        // A floating child gets no slot, so PlaceChild falls back on its fitter or anchors and its
        // siblings close up.
        if (rect && rect->floating) continue;
        Vec2 size = rect ? rect->size : Vec2(0);
        // Zero or less across the flow is relative to the room: 0 fills it, and -20 in a room of
        // 300 gives 280.
        if (size[across] <= 0) size[across] += room[across];
        slots.push_back({child, rect, {}, glm::max(Hugged(*child, rect, size), 0.0f)});
    }
    return slots;
}

Vec2 ExtentOf(const std::vector<Slot>& slots, const Layout& layout, Vec2 room) {
    const int count = static_cast<int>(slots.size());
    if (count == 0) return Vec2(0);
    if (layout.flow == Layout::Flow::grid) {
        // Rounded up: 7 children in 3 columns make 3 rows. With rows of 40 and gaps of 10 that is
        // 3 * 50 - 10 = 140 high. `columns` divides here, so it must not be 0.
        const int rows = (count + layout.columns - 1) / layout.columns;
        return {room.x, rows * (layout.rowHeight + layout.gap.y) - layout.gap.y};
    }
    const int along = MainAxis(layout), across = 1 - along;
    Vec2 extent(0);
    extent[along] = layout.gap[along] * (count - 1);
    for (const Slot& slot : slots) {
        extent[along] += slot.size[along];
        extent[across] = std::max(extent[across], slot.size[across]);
    }
    return extent;
}

// Replaces the size on the hugged axes by what the content needs; a Layout goes before a Text. A
// column with children of 100 and 50, a gap of 10 and padding of 5 above and below becomes 170
// high.
Vec2 Hugged(const SceneObject& object, const UiRect* rect, Vec2 size) {
    if (!rect || rect->hug == UiRect::Hug::none) return size;
    Vec2 wanted = size;
    if (const Layout* layout = object.Get<Layout>()) {
        const Vec2 room = size - Total(layout->padding);
        wanted = ExtentOf(Measure(object, *layout, room), *layout, room) + Total(layout->padding);
    } else if (const Text* text = object.Get<Text>()) {
        wanted = text->PreferredSize(size.x > 0 ? size.x : unlimited);
    }
    return {Hugs(rect, 0) ? wanted.x : size.x, Hugs(rect, 1) ? wanted.y : size.y};
}

void ArrangeGrid(std::vector<Slot>& slots, const Layout& layout, Rect room) {
    // As many gaps as columns are counted in and one is taken off each cell: a room of 320 with 3
    // columns and gaps of 10 gives (320 + 10) / 3 - 10 = 100.
    const Vec2 cell((room.size().x + layout.gap.x) / layout.columns - layout.gap.x, layout.rowHeight);
    const float top = room.max.y - (room.size().y - ExtentOf(slots, layout, room.size()).y) * (1 - layout.align.y);
    const int count = static_cast<int>(slots.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / layout.columns;
        // Cells lacking in the last row, 0 in the others. With 7 children in 3 columns it is 2, so
        // an alignment of 0.5 moves the last child one column over, to the middle.
        const int missing = std::max(0, (row + 1) * layout.columns - count);
        const float column = i % layout.columns + missing * layout.align.x;
        slots[i].size = cell;
        slots[i].corner = {room.min.x + column * (cell.x + layout.gap.x), top - row * (cell.y + layout.gap.y) - cell.y};
    }
}

void ArrangeLine(std::vector<Slot>& slots, const Layout& layout, Rect room) {
    const int along = MainAxis(layout), across = 1 - along;
    // A hugging child that came out empty stays at 0 instead of taking a share.
    const auto shares = [&](const Slot& slot) { return slot.size[along] == 0 && !Hugs(slot.rect, along); };
    float spare = room.size()[along] - ExtentOf(slots, layout, room.size())[along];
    float share = 0;
    // In a room of 300 with one child of 100, two sharers and gaps of 10, 180 is left and each
    // gets 90. That uses up the spare room, so alignment moves nothing. If the children overflow,
    // the spare room is negative and the alignment decides on which side they stick out.
    if (const auto sharers = std::ranges::count_if(slots, shares); sharers > 0 && spare > 0) {
        share = std::exchange(spare, 0.0f) / sharers;
    }

    // A column is filled from its foot, so that its first child ends up on top.
    if (along == 1) std::ranges::reverse(slots);
    float next = room.min[along] + spare * layout.align[along];
    for (Slot& slot : slots) {
        if (shares(slot)) slot.size[along] = share;
        slot.corner[along] = next;
        slot.corner[across] = room.min[across] + (room.size()[across] - slot.size[across]) * layout.align[across];
        next += slot.size[along] + layout.gap[along];
    }
}

std::vector<Slot> Arrange(const Placed& parent) {
    const Layout* layout = parent.object ? parent.object->Get<Layout>() : nullptr;
    if (!layout) return {};
    const Rect room = Inset(parent.size, layout->padding);
    std::vector<Slot> slots = Measure(*parent.object, *layout, room.size());
    (layout->flow == Layout::Flow::grid ? ArrangeGrid : ArrangeLine)(slots, *layout, room);
    return slots;
}

// A slot goes before an AspectFitter, and that before the anchors; a child with none of them fills
// its parent. `at` is where the pivot lands in the parent's space.
Placed PlaceChild(const Placed& parent, const std::vector<Slot>& slots, SceneObject& child) {
    const UiRect* rect = child.Get<UiRect>();
    const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
    Vec2 size = parent.size;
    Vec2 at = size * pivot;
    if (const auto slot = std::ranges::find(slots, &child, &Slot::object); slot != slots.end()) {
        size = slot->size;
        // The position shifts the child from its slot without moving its neighbours.
        at = slot->corner + size * pivot + (rect ? rect->position : Vec2(0));
    } else if (const AspectFitter* fitter = child.Get<AspectFitter>()) {
        // Whether the child at the parent's full height would be too wide. A ratio of 2 in a box
        // of 100 by 100 is, so `fit` goes by the width and gives 100 by 50; otherwise it goes by
        // the height and covers the box with 200 by 100.
        const bool wider = fitter->ratio * size.y > size.x;
        const bool byWidth = wider == (fitter->mode == AspectFitter::Mode::fit);
        size = byWidth ? Vec2(size.x, size.x / fitter->ratio) : Vec2(size.y * fitter->ratio, size.y);
    } else if (rect) {
        // Anchors 0 and 1 with a size of -20 in a parent of 300 give 280.
        size = Hugged(child, rect, (rect->anchorMax - rect->anchorMin) * parent.size + rect->size);
        at = glm::mix(rect->anchorMin, rect->anchorMax, pivot) * parent.size + rect->position;
    }
    size = glm::max(size, 0.0f);

    const Transform& transform = child.transform();
    const Vec3 scale = transform.localScale();
    const Vec2 right = transform.localRotation() * Vec3(scale.x, 0, 0);
    const Vec2 up = transform.localRotation() * Vec3(0, scale.y, 0);
    // Steps back from the pivot along the turned and scaled axes, so that rotation and scale leave
    // the pivot in place.
    const Vec2 origin = at + Vec2(transform.localPosition()) - right * (size.x * pivot.x) - up * (size.y * pivot.y);
    return {&child, size, parent.toScreen * Mat3(Vec3(right, 0), Vec3(up, 0), Vec3(origin, 1)), rect && rect->clips};
}

}  // namespace

Rect Placed::ScreenBounds() const {
    Rect bounds{ToScreen(Vec2(0)), ToScreen(Vec2(0))};
    // All four corners count, since a turned widget can reach furthest with any of them.
    for (const Vec2 corner : {Vec2(size.x, 0), size, Vec2(0, size.y)}) {
        bounds = {glm::min(bounds.min, ToScreen(corner)), glm::max(bounds.max, ToScreen(corner))};
    }
    return bounds;
}

Placed Place(const SceneObject& widget) {
    SceneObject& object = widget.transform().object();
    // A root is as large as the screen in canvas units: 1920 pixels at a scale of 2 are 960. A
    // canvas inside another is placed like any other child.
    if (!widget.parent() || (widget.Get<Canvas>() && !widget.parent()->GetAbove<Canvas>())) {
        const float scale = Canvas::Scale();
        return {&object, Vec2(Screen::Size()) / scale, Mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1)};
    }
    const Placed parent = Place(*widget.parent());
    return PlaceChild(parent, Arrange(parent), object);
}

// The parent must have an object. The slots are worked out once for all children, which makes this
// cheaper for walking down a tree than calling Place on each.
std::vector<Placed> PlaceChildren(const Placed& parent) {
    std::vector<Placed> placed;
    if (parent.object->children().empty()) return placed;
    const std::vector<Slot> slots = Arrange(parent);
    for (SceneObject* child : parent.object->children()) {
        if (child->activeSelf()) placed.push_back(PlaceChild(parent, slots, *child));
    }
    return placed;
}

}  // namespace Engine
