/*
 * Emits, moves and retires particles, and keeps itself on the renderer's list while enabled. Play
 * only sets up what is owed; OnLateUpdate pays it out through Emit and ages what is already alive.
 * Particles live in the object's space or the world's, depending on `local`, and the acceleration
 * acts in that same space.
 */
#include "engine/render/particle_system.h"

#include "engine/render/renderer.h"

namespace Engine {

void ParticleSystem::Describe(Fields& fields) {
    fields("material", material);
    fields("playOnEnable", playOnEnable);
    fields("loop", loop);
    fields("duration", duration);
    fields("rate", rate);
    fields("burst", burst);
    fields("life", life);
    fields("speed", speed);
    fields("size", size);
    fields("spin", spin);
    fields("growth", growth);
    fields("spread", spread);
    fields("box", box);
    fields("acceleration", acceleration);
    fields("color", color);
    fields("endColor", endColor);
    fields("local", local);
    fields.Expect(life.x > 0 && life.y > 0, "life", "a positive time");
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    // The burst goes out at the next update. It is set, not added, so calling Play twice before
    // then gives one burst.
    owed_ = static_cast<float>(burst);
}

void ParticleSystem::OnEnable() {
    // Seeded by where it is, so that two of a kind do not twinkle in step.
    const glm::i64vec3 place = transform().position() * 100.0f;
    // The old stream is mixed in, so enabling again at the same place does not restart the same
    // sequence.
    random_ = RandomStream(random_.Next() + static_cast<std::uint64_t>(place.x * 7919 + place.y * 31 + place.z));
    if (playOnEnable) Play();
    Renderer::Enlist(&Renderer::particleSystems, this, true);
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
    Renderer::Enlist(&Renderer::particleSystems, this, false);
}

void ParticleSystem::OnLateUpdate() {
    const float seconds = Time::Delta();
    for (Particle& particle : particles_) {
        particle.age += seconds;
        particle.velocity += acceleration * seconds;
        particle.position += particle.velocity * seconds;
        particle.angle += particle.spin * seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    // A system that has stopped emitting still moves its last particles until they expire.
    if (!playing_) return;
    // The fraction carries over: a rate of 30 at 0.02 s owes 0.6, then 1.2, which emits one and
    // keeps 0.2.
    for (owed_ += rate * seconds; owed_ >= 1; --owed_) Emit();
    elapsed_ += seconds;
    // Checked after emitting, so even a duration of 0 lets the burst out.
    playing_ = loop || elapsed_ < duration;
}

void ParticleSystem::Emit() {
    const auto draw = [&](Vec2 range) { return random_.Range(range.x, range.y); };
    // An even draw of the cosine spreads directions evenly over the cap around +z. A spread of 0
    // is straight ahead, 90 a half sphere, 180 a full one.
    const float ahead = draw({std::cos(glm::radians(spread)), 1}), round = draw({0, glm::two_pi<float>()});
    Vec3 direction{Vec2(std::cos(round), std::sin(round)) * std::sqrt(std::max(1 - ahead * ahead, 0.0f)), ahead};
    Vec3 position = box * Vec3{draw({-0.5f, 0.5f}), draw({-0.5f, 0.5f}), draw({-0.5f, 0.5f})};
    if (!local) {
        // Fixed in the world at birth, so particles stay behind when the object moves on.
        position = transform().ToWorld(position);
        direction = transform().rotation() * direction;
    }
    particles_.push_back({position, direction * draw(speed), 0, draw(life), draw(size),
                          spin == Vec2(0) ? 0 : draw({0, 360}), draw(spin)});
}

}  // namespace Engine
