#pragma once

#include "engine/animation/animator.h"
#include "game/game.h"

namespace Game {

/// The head-bob. An event of its walk clip plays each footstep.
class CameraMoveAnimation : public Component, public IAnimationEventListener {
public:
    static inline Ref<CameraMoveAnimation> instance;

    void SetSpeedForAnimator(float speed);
    void SetAnimationState(bool on);
    /// The tutorial's cue for hiding; the head-bob has no pose for it.
    void SetHiddenTrigger() {}
    void PlayStepSound() const;

    Ref<Animator> anim;
    float lastSpeed = 0;

private:
    void OnCreate() override;
    bool OnAnimationEvent(std::string_view name) override;
};

}  // namespace Game
