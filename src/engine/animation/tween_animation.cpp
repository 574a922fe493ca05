/*
 * Plays one tween on the component's own object from fields read in Describe. Restart binds the
 * function that applies the change on first use, keeps it for later runs, and gives it to a new
 * tween each time; disabling kills that tween.
 */
#include "engine/animation/tween_animation.h"

#include "engine/animation/rig.h"

namespace Engine {

void TweenAnimation::Describe(Fields& fields) {
    fields.Required("kind", kind_);
    // Set before the fields are read, so that an end left out means full size or full alpha rather
    // than 0.
    if (kind_ == Kind::SCALE || kind_ == Kind::FADE) from_ = to_ = Vec3(1);
    fields("from", from_);
    fields("to", to_);
    fields("seconds", seconds_);
    fields("delay", delay_);
    fields("ease", ease_);
    fields("loops", loops_);
    fields("backAndForth", backAndForth_);
    fields("realTime", realTime_);
    fields("playOnEnable", playOnEnable_);
    fields.AfterLinking([this, data = fields.data()] {
        if (kind_ == Kind::FADE && !AnimatedProperty::Find(object(), Track::Alpha).set) {
            data.Fail("expected the object to have a CanvasGroup to fade");
        }
    });
}

Tweens::Apply TweenAnimation::Bind() {
    Transform& own = transform();
    const auto value = [this](float share) { return glm::mix(from_, to_, share); };
    switch (kind_) {
        case Kind::MOVE:
            return
                [&own, value, rest = own.localPosition()](float share) { own.SetLocalPosition(rest + value(share)); };
        case Kind::ROTATE:
            return [&own, value, rest = own.localRotation()](float share) {
                // Multiplied on the right, so the turn is about the object's own axes at rest.
                own.SetLocalRotation(rest * FromEuler(value(share)));
            };
        case Kind::SCALE:
            return [&own, value, rest = own.localScale()](float share) { own.SetLocalScale(rest * value(share)); };
        case Kind::FADE: break;
    }
    // Fading uses `x` as the alpha itself, not as a factor on a resting value.
    return [value, set = AnimatedProperty::Find(object(), Track::Alpha).set](float share) { set(value(share).x); };
}

void TweenAnimation::Restart() {
    // On an inactive object the request is kept for OnEnable, even when `playOnEnable_` is false.
    restartPending_ = !live();
    if (restartPending_) return;
    tween_.Kill();
    // Bound once, so that a restart in mid-flight does not take the displaced pose for the resting one.
    if (!apply_) apply_ = Bind();
    // Shows the start at once, as the tween itself shows nothing during its delay.
    apply_(0);
    tween_ = Tweens::Custom(*this, seconds_, [this] { return apply_; })
                 .Eased(ease_)
                 .Delayed(delay_)
                 .Looped(loops_, backAndForth_ ? LoopStyle::BackAndForth : LoopStyle::Restart);
    if (realTime_) tween_.InRealTime();
}

void TweenAnimation::OnEnable() {
    if (playOnEnable_ || restartPending_) Restart();
}

void TweenAnimation::OnDisable() {
    // Leaves the object where it stands; `apply_` still holds the resting pose for the next start.
    tween_.Kill();
}

}  // namespace Engine
