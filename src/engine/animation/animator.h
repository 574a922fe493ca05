#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace Engine {

class Limb;
class Rig;

/// The states of an animator and the ways between them. See docs/animation.md.
struct AnimatorStates {
    static constexpr ResourceFolder folder{"animations/animators"};

    struct Condition {
        void Describe(Fields& fields);

        std::string parameter;
        std::optional<bool> is;
        std::optional<float> above;
        std::optional<float> below;
    };

    struct Transition {
        void Describe(Fields& fields);

        std::string to;
        std::vector<Condition> when;
        float fade = 0.2f;
    };

    struct State {
        void Describe(Fields& fields);

        Asset<const AnimationClip> clip;
        float speed = 1;
        std::string speedParameter;
        std::string next;
        float fade = 0.2f;
        std::vector<Transition> transitions;
    };

    void Describe(Fields& fields);

    std::string start;
    std::map<std::string, float, std::less<>> parameters;
    std::map<std::string, State, std::less<>> states;
};

/// Poses its object and those below it by one state at a time, and sends the clips' events to the
/// IAnimationEventListener components of its object. Disabled, it leaves the pose alone; deactivated, it goes back to
/// its first state. An unknown state or parameter throws.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void Describe(Fields& fields) override;

    /// Cuts to a state, that many seconds into it.
    void Play(std::string_view state, float atSeconds = 0);
    /// Blends into a state, which is the current one from now on. A looping state that is already current runs on.
    void CrossFade(std::string_view state, float seconds);
    /// Shows the current moment now, without waiting for the frame's animators.
    void Evaluate();

    void SetFloat(std::string_view parameter, float value);
    void SetBool(std::string_view parameter, bool value) { SetFloat(parameter, value ? 1 : 0); }
    float GetFloat(std::string_view parameter) const;

    bool HasState(std::string_view state) const;
    const std::string& currentState() const;
    /// In seconds, at the state's own speed.
    float currentStateLength() const;

private:
    friend class AnimationSystem;

    struct Playback {
        const std::pair<const std::string, AnimatorStates::State>* state = nullptr;
        float time = 0;
        bool fresh = true;  ///< Its events at this very time are still to come.
    };

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float seconds);
    void FollowTransitions();
    Playback Begin(std::string_view state) const;
    float SpeedOf(const Playback& playback) const;

    Asset<const AnimatorStates> states_;
    std::string start_;
    float speed_ = 1;
    std::map<std::string, float, std::less<>> parameters_;
    std::unique_ptr<Rig> rig_;
    std::vector<Ref<Limb>> limbs_;
    Playback current_;
    Playback fadingOut_;  ///< Without a state, the fade is from the rig's frozen pose.
    int changes_ = 0;
    float fadeSeconds_ = 0;
    float faded_ = 0;
};

/// Plays single clips on its object: the camera's traversals, or the one `clip` of a turning fan.
class ClipPlayer : public Component {
public:
    ClipPlayer();
    ~ClipPlayer() override;

    void Describe(Fields& fields) override;

    /// Shows the clip's first moment at once. One that does not loop stops at its last.
    void Play(Asset<const AnimationClip> clip);
    /// Leaves the pose as it is.
    void Stop();
    bool IsPlaying() const { return clip_ != nullptr; }

private:
    friend class AnimationSystem;

    void OnEnable() override;
    void Bind(const Asset<const AnimationClip>& clip);
    void Advance(float seconds);

    Asset<const AnimationClip> playOnEnable_;
    Asset<const AnimationClip> bound_;
    Asset<const AnimationClip> clip_;
    std::unique_ptr<Rig> rig_;
    float time_ = 0;
    bool fresh_ = true;
};

}  // namespace Engine
