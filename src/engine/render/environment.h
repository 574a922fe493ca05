#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// The air and the sky. Runtime changes last until the next scene is loaded.
struct Atmosphere {
    bool fog = true;
    Color fogColor{0.10f, 0.15f, 0.25f};
    float fogStart = 12;
    float fogEnd = 85;
    /// How white looks under the open sky, by the sky's light alone.
    Color ambient{0.36f, 0.43f, 0.60f};
    /// Without a sky, the background is the fog's colour.
    bool sky = true;
    Color zenithColor{0.03f, 0.05f, 0.14f};

    // These are baked, so they are for a scene to set and not for the game to change.
    float indoorAmbient = 0.72f;  ///< The share of the ambient light that reaches even a closed room.
    Color moonColor{0.44f, 0.52f, 0.68f};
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
