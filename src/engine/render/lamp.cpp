/*
 * Turns the fields of a lamp into a world-space Light, and works out how strongly that light
 * reaches a point. Both components join the renderer's lists through Enlist when they are enabled,
 * and pass false to it when they are disabled.
 */
#include "engine/render/lamp.h"

#include "engine/render/renderer.h"

namespace Engine {

float Light::StrengthAt(Vec3 point) const {
    // Gentler than the inverse square, so that one lamp fills a room without burning out the wall beside it.
    const Vec3 away = point - position;
    // The small addition keeps the division below from being by zero at the lamp itself.
    const float squared = glm::dot(away, away) + 0.0001f;
    // Reaches 0 at the range and stays there: with a range of 7, a point 3.5 away gets 0.75 here.
    const float edge = std::max(1 - squared / (range * range), 0.0f);
    // The default cones of -1 and -2 give 1 or more for any cosine, so the beam is then whole all
    // round.
    const float beam = Clamp01((glm::dot(away, direction) / std::sqrt(squared) - outerCone) / (innerCone - outerCone));
    return edge * edge * beam * 2.2f / (1 + 0.12f * squared);
}

void Lamp::Describe(Fields& fields) {
    fields("color", color);
    fields("intensity", intensity);
    fields("range", range);
    fields("cone", cone);
    fields("radius", radius);
    fields("glow", glow);
    fields("flicker", flicker);
    fields.Expect(range > 0, "range", "a positive distance");
    fields.Expect(intensity >= 0, "intensity", "0 or more");
    fields.Expect(cone == 0 || (cone >= 5 && cone < 360), "cone", "0, or an angle from 5 to 360");
}

Light Lamp::light() const {
    Light light{transform().position(), transform().forward(), Linear(color) * intensity, range, radius};
    if (cone > 0) {
        // A cone of 60 is full up to 15 degrees off its axis and gone at 30.
        light.innerCone = std::cos(glm::radians(cone * 0.25f));
        light.outerCone = std::cos(glm::radians(cone * 0.5f));
    }
    return light;
}

void Lamp::OnEnable() {
    Renderer::Enlist(&Renderer::lamps, this, true);
}

void Lamp::OnDisable() {
    Renderer::Enlist(&Renderer::lamps, this, false);
}

void BlobShadow::Describe(Fields& fields) {
    fields("size", size);
    fields("strength", strength);
}

void BlobShadow::OnEnable() {
    Renderer::Enlist(&Renderer::blobShadows, this, true);
}

void BlobShadow::OnDisable() {
    Renderer::Enlist(&Renderer::blobShadows, this, false);
}

}  // namespace Engine
