#pragma once

#include <vector>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace Engine {

/// Small pictures that face the camera, are born at its object, drift and fade. A pair of numbers is a range to draw
/// from. It runs on the game clock, with chance of its own.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size, angle, spin;
    };

    void Describe(Fields& fields) override;

    /// Starts from the beginning. On an inactive object that happens once it is active.
    void Play();
    /// No more are born; those alive live on.
    void Stop() { playing_ = false; }
    bool playing() const { return playing_; }
    /// In world space, or in the object's when `local` is set.
    const std::vector<Particle>& particles() const { return particles_; }

    Asset<const Material> material;  ///< None: a soft spot of light.
    bool playOnEnable = true;
    bool loop = true;
    float duration = 1;
    float rate = 10;  ///< Births a second.
    int burst = 0;    ///< Births at the start.
    Vec2 life{1};
    Vec2 speed{0};
    Vec2 size{0.1f};
    Vec2 spin{0};        ///< Degrees a second.
    float growth = 1;    ///< The last size over the first.
    float spread = 180;  ///< Degrees from the object's forward.
    Vec3 box{0};         ///< The space in which they are born.
    Vec3 acceleration{0};
    Color color;
    std::optional<Color> endColor;
    bool local = false;  ///< They move with the object.

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void Emit();

    std::vector<Particle> particles_;
    RandomStream random_{1};
    bool playing_ = false;
    float elapsed_ = 0;
    float owed_ = 0;
};

}  // namespace Engine
