#pragma once

#include "engine/ui/pointer.h"
#include "game/game.h"

namespace Game {

/// The knob of the movement pad. Its local position, in canvas units, is the player's input.
class Joystick : public Component, public IPressHandler, public IDragHandler {
public:
    static inline Ref<Joystick> instance;

    void Describe(Fields& fields) override;

    void Reset() { transform().SetLocalPosition(Vec3(0)); }
    void OnDrag(const PointerEvent& pointer) override;
    void OnPointerUp(const PointerEvent&) override { Reset(); }

    /// How far the knob goes along each axis.
    int MovementRange = 100;

private:
    void OnCreate() override { instance = this; }
};

/// The part of the screen whose drags turn the view.
class LookInputZone : public Component, public IDragHandler {
public:
    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;
};

}  // namespace Game
