#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// The air and the sky. Runtime changes last until the next scene is loaded.
struct Atmosphere {
    bool fog = true;
    Color fogColor{0.11f, 0.17f, 0.27f};
    float fogStart = 8;
    float fogEnd = 75;
    /// How white looks under the open sky, by the sky's light alone.
    Color ambient{0.32f, 0.40f, 0.53f};
    /// Without a sky, the background is the fog's colour.
    bool sky = true;
    Color zenithColor{0.03f, 0.05f, 0.14f};

    // These are baked, so they are for a scene to set and not for the game to change.
    float indoorAmbient = 0.85f;  ///< The share of the ambient light that reaches even a closed room.
    Color moonColor{0.44f, 0.55f, 0.70f};
    float moonYaw = 215;
    float moonHeight = 38;  ///< Degrees above the horizon.

    static Atmosphere& Current();
    void Describe(Fields& fields);
    Vec3 TowardsMoon() const;
    bool operator==(const Atmosphere&) const = default;
};

/// Gives a scene its atmosphere, from the moment that the component is created.
class Environment : public Component {
public:
    void Describe(Fields& fields) override { atmosphere.Describe(fields); }

    Atmosphere atmosphere;

private:
    void OnCreate() override { Atmosphere::Current() = atmosphere; }
};

}  // namespace Engine
