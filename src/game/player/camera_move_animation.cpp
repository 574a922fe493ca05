/*
 * Passes the walking speed to the head-bob animator and answers the animator's step event with a
 * footstep, played by PlayerController at the last speed received.
 */
#include "game/player/camera_move_animation.h"

#include "game/player/player_controller.h"

namespace Game {

void CameraMoveAnimation::OnCreate() {
    instance = this;
    anim = object().Require<Animator>();
}

void CameraMoveAnimation::SetSpeedForAnimator(float speed) {
    // Footsteps need only the size of the speed, so -2 is kept as 2, while the animator gets the
    // sign too.
    lastSpeed = std::abs(speed);
    anim->SetFloat("Speed", speed);
}

void CameraMoveAnimation::SetAnimationState(bool on) {
    anim->SetBool("animation", on);
}

void CameraMoveAnimation::PlayStepSound() const {
    PlayerController::instance->PlayStepSoundBySurface(lastSpeed);
}

bool CameraMoveAnimation::OnAnimationEvent(std::string_view name) {
    if (name != "PlayStepSound") return false;
    PlayStepSound();
    return true;
}

}  // namespace Game
