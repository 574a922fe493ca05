/*
 * Lists an atmosphere's fields, reaches the one that the renderer holds and works out where its
 * moon stands.
 */
#include "engine/render/environment.h"

#include "engine/render/renderer.h"

namespace Engine {

Atmosphere& Atmosphere::Current() {
    return Renderer::Get().atmosphere;
}

void Atmosphere::Describe(Fields& fields) {
    fields("fog", fog);
    fields("fogColor", fogColor);
    fields("fogStart", fogStart);
    fields("fogEnd", fogEnd);
    fields("ambient", ambient);
    fields("sky", sky);
    fields("zenithColor", zenithColor);
    fields("indoorAmbient", indoorAmbient);
    fields("moonColor", moonColor);
    fields("moonYaw", moonYaw);
    fields("moonHeight", moonHeight);
}

Vec3 Atmosphere::TowardsMoon() const {
    // Pitch grows downwards, hence the minus: at a height of 38 the result's y is sin 38°, about
    // 0.62.
    return FromEuler({-moonHeight, moonYaw, 0}) * Axis::forward;
}

}  // namespace Engine
