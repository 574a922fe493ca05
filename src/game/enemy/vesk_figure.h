#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/audio/audio.h"
#include "game/game.h"

namespace Engine {
class Animator;
class Lamp;
class ModelRenderer;
}  // namespace Engine

namespace Game {

class VeskBehaviour;

/// Takes the events of Vesk's clips for the figure that acts him in cut-scenes.
class VeskFigure : public Component, public IAnimationEventListener {
public:
    void Describe(Fields& fields) override { fields("stepSound", stepSound); }
    bool OnAnimationEvent(std::string_view name) override;

    SoundName stepSound;
};

/// Tells its object's animator how fast the object really moves ("Speed" along the ground, "Climb" up or down), so
/// that feet stay planted at any pace, and while he starts, stops or is held up.
class Stride : public Component {
private:
    void OnCreate() override;
    void OnEnable() override { lastPosition_ = transform().localPosition(); }
    void OnLateUpdate() override;

    Ref<Animator> animator_;
    Vec3 lastPosition_{0};
};

/// Hangs its object from its origin like a pendulum, so that a lantern stays upright and swings with the hand.
class Dangle : public Component {
public:
    void Describe(Fields& fields) override;

    float length = 0.25f;
    /// The share of its swing that it loses in a second.
    float damping = 0.97f;

private:
    void OnEnable() override { hanging_ = false; }
    void OnLateUpdate() override;

    bool hanging_ = false;
    Vec3 pivot_{0};
    Vec3 bob_{0};
    Vec3 velocity_{0};
};

/// Shows what Vesk is up to where his clips cannot, because several states share one: the lantern's colour, the
/// outstretched arm of a chase, and the face of a knock-out.
class VeskLooks : public Component {
public:
    struct Mood {
        void Describe(Fields& fields);

        std::vector<VeskState> states;
        Color color;
        float intensity = 1;
    };

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void ShowKnockOut(bool knockedOut);

    /// The first also serves for the states that none lists.
    std::vector<Mood> moods_;
    Ref<Lamp> lamp_;
    Ref<ModelRenderer> glass_;
    Ref<Dangle> lantern_;
    Ref<Transform> lids_;
    Ref<SceneObject> stars_;
    Ref<SceneObject> shadow_;
    Ref<VeskBehaviour> vesk_;
    bool knockedOut_ = false;
};

}  // namespace Game
