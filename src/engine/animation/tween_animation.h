#pragma once

#include "engine/animation/tween.h"
#include "engine/scene/component.h"

namespace Engine {

/// A tween of its own object that is authored in content: a pulsing icon, a swinging sign.
class TweenAnimation : public Component {
public:
    NAMED_MEMBER_ENUM(Kind, MOVE, ROTATE, SCALE, FADE);

    void Describe(Fields& fields) override;

    /// Plays from the beginning. On an inactive object it starts once that is active.
    void Restart();

private:
    void OnEnable() override;
    void OnDisable() override;
    Tweens::Apply Bind();

    Kind kind_ = Kind::SCALE;
    Vec3 from_{0};
    Vec3 to_{0};
    float seconds_ = 1;
    float delay_ = 0;
    Easing ease_;
    int loops_ = 1;
    bool backAndForth_ = false;
    bool realTime_ = false;
    bool playOnEnable_ = true;

    bool restartPending_ = false;
    Tweens::Apply apply_;
    Tween tween_;
};

}  // namespace Engine
