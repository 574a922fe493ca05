/*
 * Works out the visible side of Vesk late in the frame: stride, lantern swing, lamp colour, shadow
 * and face. Stride and Dangle go only by how far their own transform has moved since the previous
 * frame, so both have to tell a teleport from real movement. VeskLooks instead polls the state of
 * the VeskBehaviour on its own object and eases the lamp towards the mood for that state.
 */
#include "game/enemy/vesk_figure.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/lamp.h"
#include "engine/render/model_renderer.h"
#include "game/enemy/vesk_behaviour.h"

namespace Game {

bool VeskFigure::OnAnimationEvent(std::string_view name) {
    if (name != "PlayStepSound") return name == "StartFreezeParticles" || name == "FinishedFreezingPlayer";
    Audio::PlayAt(stepSound, transform());
    return true;
}

void Stride::OnCreate() {
    animator_ = object().Require<Animator>();
}

void Stride::OnLateUpdate() {
    constexpr float teleportSpeed = 8;
    const Vec3 position = transform().localPosition();
    const Vec3 step = position - std::exchange(lastPosition_, position);
    // At 0.02 s a frame, a step of 0.16 m or more counts as a teleport and leaves the animator's
    // values alone. A zero delta also returns here, before the divisions.
    if (glm::length(step) >= teleportSpeed * Time::Delta()) return;
    animator_->SetFloat("Speed", glm::length(Flat(step)) / Time::Delta());
    animator_->SetFloat("Climb", glm::length(step) / Time::Delta());
}

void Dangle::Describe(Fields& fields) {
    fields("length", length);
    fields("damping", damping);
    fields.Expect(length > 0, "length", "a positive number");
    fields.Expect(damping >= 0 && damping <= 1, "damping", "a share from 0 to 1");
    fields.Expect(object().parent() != nullptr, "length", "a parent to hang from");
}

void Dangle::OnLateUpdate() {
    constexpr float gravity = 9.8f;
    constexpr float teleportMetres = 1;
    constexpr float longestStep = 0.05f;
    constexpr float leastDroop = 0.8f;

    const Vec3 pivot = transform().position();
    // After being enabled or carried more than a metre in one frame, the bob restarts at rest
    // below the pivot instead of being flung.
    if (!std::exchange(hanging_, true) || glm::distance(pivot, pivot_) > teleportMetres) {
        pivot_ = pivot;
        bob_ = pivot - Axis::up * length;
        velocity_ = Vec3(0);
    }
    if (const float seconds = std::min(Time::Delta(), longestStep); seconds > 0) {
        // Damped against the hand's own speed, or it would trail behind a runner.
        const Vec3 carried = (pivot - pivot_) / seconds;
        // With a damping of 0.97, 3% of the swing is left after one second, whatever the frame
        // rate.
        velocity_ = carried + (velocity_ - carried) * std::pow(1 - damping, seconds) - Axis::up * (gravity * seconds);
        Vec3 string = Normalized(bob_ + velocity_ * seconds - pivot);
        // Limits the swing to about 51 degrees: a level string (1, 0) becomes (1, -0.8) before it
        // is normalized again.
        string.y = std::min(string.y, -leastDroop);
        const Vec3 next = pivot + Normalized(string) * length;
        velocity_ = (next - bob_) / seconds;
        bob_ = next;
    }
    pivot_ = pivot;

    const Vec3 up = Normalized(pivot - bob_);
    const Quat hand = object().parent()->transform().rotation();
    // The shortest turn that brings the hand's up axis upright, applied on top of the hand's
    // rotation, so the lantern still turns with him.
    transform().SetRotation(Quat(hand * Axis::up, up) * hand);
}

void VeskLooks::Mood::Describe(Fields& fields) {
    fields("states", states);
    fields.Required("color", color);
    fields.Required("intensity", intensity);
}

void VeskLooks::Describe(Fields& fields) {
    fields.Required("moods", moods_);
    fields.Required("lamp", lamp_);
    fields.Required("glass", glass_);
    fields.Required("lantern", lantern_);
    fields.Required("lids", lids_);
    fields.Required("stars", stars_);
    fields.Required("shadow", shadow_);
    // OnLateUpdate falls back on the first mood, so the list must not be empty.
    fields.Expect(!moods_.empty(), "moods", "at least one");
}

void VeskLooks::OnCreate() {
    vesk_ = object().Require<VeskBehaviour>();
}

void VeskLooks::OnLateUpdate() {
    constexpr float changeSeconds = 0.25f;
    const VeskState state = vesk_->state;
    const auto listed =
        std::ranges::find_if(moods_, [&](const Mood& mood) { return std::ranges::count(mood.states, state); });
    const Mood& mood = listed == moods_.end() ? moods_.front() : *listed;
    // Closes about 63% of the remaining gap every 0.25 s, independent of the frame rate.
    const float share = 1 - std::exp(-Time::Delta() / changeSeconds);
    lamp_->color = Lerp(lamp_->color, mood.color, share);
    lamp_->intensity = glm::mix(lamp_->intensity, mood.intensity, share);
    glass_->tint = Lerp(Color::black, lamp_->color, Clamp01(lamp_->intensity));

    shadow_->SetActive(state != VeskState::DEAD && !vesk_->traversingLink());
    vesk_->anim->SetBool("Chasing", state == VeskState::FOLLOWING_PLAYER);
    if (const bool dead = state == VeskState::DEAD; dead != knockedOut_) ShowKnockOut(dead);
}

void VeskLooks::ShowKnockOut(bool knockedOut) {
    constexpr Vec3 shutLids{80, 0, 0};
    knockedOut_ = knockedOut;
    // While Dangle is off the lantern simply follows its parent. Turning it on again runs
    // OnEnable, so it starts from rest.
    lantern_->SetEnabled(!knockedOut);
    // The animator puts these two right again.
    if (!knockedOut) return;
    lids_->SetLocalEuler(shutLids);
    stars_->SetActive(true);
}

}  // namespace Game
