/*
 * Turns finger drags into walking and looking. The knob's clamped local position is the walking
 * input itself, while the look zone passes its drags on to the look rig, or drops them when there
 * is none.
 */
#include "game/ui/joystick.h"

#include "engine/ui/ui.h"
#include "game/player/simple_smooth_mouse_look.h"

namespace Game {

void Joystick::Describe(Fields& fields) {
    fields("MovementRange", MovementRange);
}

void Joystick::OnDrag(const PointerEvent& pointer) {
    // Measured afresh, because the pad moves with the screen's size and the player's setting, which scales it.
    const Vec2 knob = Ui::ScreenRect(object()).center();
    // World scale over local scale leaves that of the parents: at 0.8 with a canvas scale of 2, 16
    // pixels make 10 units.
    const Vec2 padScale = transform().scale() / transform().localScale();
    const Vec2 offset = Vec2(transform().localPosition()) + (pointer.position - knob) / (Canvas::Scale() * padScale);
    const auto range = static_cast<float>(MovementRange);
    // Each axis is clamped by itself, so a corner such as (100, 100) can be reached.
    transform().SetLocalPosition({glm::clamp(glm::trunc(offset), -range, range), 0});
}

void LookInputZone::OnBeginDrag(const PointerEvent& pointer) {
    if (const auto look = SimpleSmoothMouseLook::instance) look->OnStartOrbit(pointer);
}

void LookInputZone::OnDrag(const PointerEvent& pointer) {
    if (const auto look = SimpleSmoothMouseLook::instance) look->DoOrbit(pointer.delta / Canvas::Scale(), false);
}

void LookInputZone::OnEndDrag(const PointerEvent& pointer) {
    if (const auto look = SimpleSmoothMouseLook::instance) look->OnFinishOrbit(pointer.delta / Canvas::Scale());
}

}  // namespace Game
