#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// What a lamp gives, in world space.
struct Light {
    Vec3 position{0};
    Vec3 direction{0, 0, 1};
    Vec3 color{1};  ///< Linear, times the intensity.
    float range = 1;
    float radius = 0;
    /// Cosines of the angles at which the beam starts to fade and is gone.
    float innerCone = -1, outerCone = -2;

    /// The share of the colour that reaches a point which faces the lamp, if nothing is between them.
    float StrengthAt(Vec3 point) const;
};

/// On a static object its light is baked, with shadows, and costs nothing. On any other it can move and change, but
/// casts no shadows, and only the two that matter most light any one thing.
class Lamp : public Component {
public:
    void Describe(Fields& fields) override;
    Light light() const;

    Color color{1, 0.79f, 0.5f};
    float intensity = 1;
    float range = 7;
    /// The beam's full angle about the object's forward; 0 shines all round.
    float cone = 0;
    /// The size of the bulb, which softens shadows.
    float radius = 0.12f;
    /// The radius of the halo about it; 0 for none.
    float glow = 0;
    /// The share of its intensity by which a lamp that is not baked wavers.
    float flicker = 0;

private:
    friend class Renderer;

    void OnEnable() override;
    void OnDisable() override;

    bool baked_ = false;
};

/// A soft dark patch on the ground at its object's origin, which seats a thing that moves.
class BlobShadow : public Component {
public:
    void Describe(Fields& fields) override;

    Vec2 size{0.9f};
    float strength = 0.55f;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
