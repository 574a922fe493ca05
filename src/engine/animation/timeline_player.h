#pragma once

#include <memory>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace Engine {

/// A cut-scene: it moves and switches objects, directs animators, plays sounds and sends signals to
/// IAnimationEventListener components, on the game clock. Deactivating its object stops and rewinds it, and leaves
/// everything as it stands. See docs/animation.md.
class TimelinePlayer : public Component {
public:
    TimelinePlayer();
    ~TimelinePlayer() override;

    void Describe(Fields& fields) override;

    /// From the current time; from the beginning when it stands at its end. It stops by itself at the end.
    void Play();
    bool IsPlaying() const { return playing_; }

    float duration() const { return duration_; }
    float time() const { return time_; }
    /// Seeks, passing over the sounds and signals on the way and silencing those it has started.
    void SetTime(float seconds);
    /// Shows the current time at once, playing or not, active or not.
    void Evaluate();

private:
    friend class AnimationSystem;
    struct Script;

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float seconds);

    std::unique_ptr<Script> script_;
    float duration_ = 0;
    bool loop_ = false;
    bool playOnEnable_ = false;
    float time_ = 0;
    bool playing_ = false;
    bool fresh_ = true;  ///< What is due at this very time is still to come.
};

}  // namespace Engine
