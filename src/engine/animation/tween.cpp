/*
 * Runs tweens. Once a frame the system adds the clock's step to each tween's elapsed time, and
 * Show turns that into an eased share for the function that applies it. Handles and the system
 * share ownership of the state, so a tween runs on without a handle and a handle may outlast its
 * tween. Tweens added to a sequence leave the system's list and are driven by ShowParts of their
 * sequence instead. Completing, killing and losing the target all lead to End, which calls the
 * callbacks and then wakes waiting coroutines.
 */
#include "engine/animation/tween.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Engine {

struct TweenState {
    struct Part {
        // Counted from the start of the sequence's round, without the sequence's own delay.
        float start;
        std::shared_ptr<TweenState> tween;
    };

    bool Running() const { return !ended && target; }
    bool Endless() const { return loops == Tween::forever; }
    /// An endless tween counts as one round where it has to have an end.
    float TotalSeconds() const { return delay + seconds * static_cast<float>(Endless() ? 1 : loops); }

    void Show(float time);
    void ShowParts(float time);
    void Complete();
    void End(bool completed);

    Ref<const Object> target;
    // The length of one round, without the delay.
    float seconds = 0;
    float delay = 0;
    Easing easing;
    bool realTime = false;
    int loops = 1;
    LoopStyle loopStyle = LoopStyle::Restart;
    // Emptied when first called, so a tween that still holds it has not moved yet.
    std::function<Tweens::Apply()> begin;
    Tweens::Apply apply;
    std::vector<Part> parts;
    std::vector<std::function<void()>> onComplete;
    std::vector<std::function<void()>> onKill;
    std::vector<std::weak_ptr<Strand>> waiters;
    // A double, because an endless tween keeps adding small steps to a growing sum, and a float
    // would lose ever more of each.
    double elapsed = 0;
    bool ended = false;
    bool inSequence = false;
    bool passed = false;  ///< Its sequence has shown its end.
};

namespace {

class TweenSystem : public Object {
public:
    TweenSystem() {
        Runtime::On(Phase::Tweens, this, [this] { Step(); });
    }

    std::shared_ptr<TweenState> Add(const Object& target) {
        auto state = tweens_.emplace_back(std::make_shared<TweenState>());
        state->target = &target;
        return state;
    }

    // Returns handles of its own rather than a view of the list, so callers can kill or complete
    // them while callbacks add tweens.
    std::vector<Tween> Of(const Object& target) const {
        std::vector<Tween> found;
        for (const auto& tween : tweens_) {
            if (tween->Running() && !tween->inSequence && tween->target == &target) found.emplace_back(tween);
        }
        return found;
    }

    /// Only seen, so it leaves the game's chance alone.
    RandomStream shakes{1};

private:
    void Step() {
        // By index, because callbacks add tweens; those first move in the next frame.
        for (std::size_t i = 0, count = tweens_.size(); i < count; ++i) {
            // Copied, because a callback that adds a tween may reallocate the list.
            const auto tween = tweens_[i];
            if (tween->ended || tween->inSequence) continue;
            // An exception ends the tween that threw it; the others still get their step.
            try {
                Advance(*tween);
            } catch (...) {
                Log::CurrentException(tween->target ? tween->target->DebugName() : "a tween");
                tween->End(false);
            }
        }
        // Done after the loop so that the indices hold. Parts of a sequence live on in its
        // `parts`.
        std::erase_if(tweens_, [](const auto& tween) { return tween->ended || tween->inSequence; });
    }

    static void Advance(TweenState& tween) {
        // With the target gone no callback is called, but End still wakes the waiters.
        if (!tween.target) return tween.End(false);
        const float step = tween.realTime ? Time::RealDelta() : Time::Delta();
        tween.elapsed += step;
        // A tween of no length completes here even when the clock stands still.
        if (!tween.Endless() && tween.elapsed >= tween.TotalSeconds()) return tween.Complete();
        if (step > 0) tween.Show(static_cast<float>(tween.elapsed));
    }

    std::vector<std::shared_ptr<TweenState>> tweens_;
};

void CallAll(const std::vector<std::function<void()>>& callbacks, const Ref<const Object>& target) {
    for (const auto& callback : callbacks) {
        // Checked before each call, because the callback before may have destroyed the target.
        if (target) Log::Guarded(*target, callback);
    }
}

// Reads the whole position and replaces one axis, so tweens on different axes can run together.
Tween MoveAlong(Transform& transform, int axis, float end, float seconds) {
    const auto set = [&transform, axis](float value) {
        Vec3 position = transform.localPosition();
        position[axis] = value;
        transform.SetLocalPosition(position);
    };
    return Tweens::To(transform, [&transform, axis] { return transform.localPosition()[axis]; }, set, end, seconds);
}

template <class T>
using Setter = void (Transform::*)(T);
template <class T>
using Getter = T (Transform::*)() const;

// The transform is also the tween's target, and the target is checked before a tween is shown, so
// the bound pointer is not used once the transform is gone.
Tween Change(Transform& transform, Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float seconds) {
    return Tweens::To(transform, std::bind_front(get, &transform), std::bind_front(set, &transform), end, seconds);
}

// glm::slerp takes the shorter way round: from 0 to 350 degrees about one axis it turns back by
// 10.
Tween Turn(Transform& transform, Getter<Quat> get, Setter<Quat> set, Vec3 angles, float seconds) {
    return Tweens::Custom(transform, seconds, [&transform, get, set, end = FromEuler(angles)]() -> Tweens::Apply {
        return [&transform, set, start = (transform.*get)(), end](float share) {
            (transform.*set)(glm::normalize(glm::slerp(start, end, share)));
        };
    });
}

/// Offsets to pass through in turn, from rest to rest.
std::vector<Vec3> PlanShake(int jolts, Vec3 strength, float randomness) {
    RandomStream& random = Runtime::Get<TweenSystem>().shakes;
    // With a randomness of 90 each angle strays by up to 45 either way, so two jolts in a row
    // differ by up to 90 in each.
    const auto stray = [&] { return random.Range(-randomness, randomness) / 2; };
    std::vector<Vec3> offsets{Vec3(0)};
    for (int i = 0; i < jolts; ++i) {
        // Even jolts go along (1, 1, 1) and odd ones against it, before straying.
        const Vec3 direction = FromEuler({stray(), stray(), stray()}) * Vec3(i % 2 == 0 ? 1 : -1);
        // Four jolts have strengths of 1, 0.75, 0.5 and 0.25.
        const float fade = 1 - static_cast<float>(i) / static_cast<float>(jolts);
        // A turned (1, 1, 1) can reach about 1.73 on one axis; the clamp keeps each axis within
        // `strength`.
        offsets.push_back(glm::clamp(direction, -1.0f, 1.0f) * strength * fade);
    }
    offsets.emplace_back(0);
    return offsets;
}

}  // namespace

// With a delay of 1, 2 seconds a round and 3 loops back and forth, time 4 gives 1.5 rounds: round
// 1 runs backwards, half done, so the easing gets 0.5.
void TweenState::Show(float time) {
    // During the delay nothing is shown and `begin` is not called, so the starting value is read
    // after it.
    if (time < delay) return;
    const bool over = seconds <= 0 || (!Endless() && time >= TotalSeconds());
    const float rounds = over ? static_cast<float>(std::max(loops, 1)) : (time - delay) / seconds;
    // At the end the last round counts as full. Three loops give rounds 3 and round 2, so the
    // progress is 1, where floor would have given round 3 and 0.
    const float round = over ? rounds - 1 : std::floor(rounds);
    const bool backwards = loopStyle == LoopStyle::BackAndForth && static_cast<int>(round) % 2 == 1;
    const float share = easing(backwards ? 1 - (rounds - round) : rounds - round);
    if (begin) apply = std::exchange(begin, {})();
    // A sequence has neither `begin` nor `apply`, so it falls through to its parts.
    apply ? apply(share) : ShowParts(share * seconds);
}

void TweenState::ShowParts(float time) {
    // When a loop goes back, the parts ahead are undone last first, so that the earliest start is what stays.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        TweenState& tween = *part->tween;
        // Puts a part that lies ahead back to its own start. One that still holds `begin` has
        // changed nothing.
        if (time < part->start + tween.delay && !tween.begin && tween.target) tween.Show(tween.delay);
    }
    for (const auto& [start, tween] : parts) {
        const bool over = time >= start + tween->TotalSeconds();
        // A part not yet reached gets a negative time, which Show ignores. One that has shown its
        // end is not shown again, or it would overwrite later parts that change the same value.
        if (tween->target && !(over && tween->passed)) tween->Show(over ? tween->TotalSeconds() : time - start);
        // Turns false again when a loop goes back before the part's end, so that the next pass
        // shows it once more.
        tween->passed = over;
        // Show does not look at `ended`, so the part still moves in later rounds, while its
        // callbacks run in the first only.
        if (over) tween->End(true);
    }
}

void TweenState::Complete() {
    Show(TotalSeconds());
    End(true);
}

void TweenState::End(bool completed) {
    // Set before any callback runs: a callback that kills this tween returns at once, and one that
    // adds callbacks to it adds nothing to the list being walked.
    if (std::exchange(ended, true)) return;
    // After a normal finish the parts have already ended, so this reaches those cut short by a
    // kill.
    for (const Part& part : parts) part.tween->End(false);
    if (completed) CallAll(onComplete, target);
    CallAll(onKill, target);
    // A callback may hold a handle to this very tween.
    onComplete.clear();
    onKill.clear();
    // The list is taken out first, as a resumed coroutine runs code of its own. A strand that is
    // gone or finished is skipped.
    for (const auto& waiter : std::exchange(waiters, {})) {
        if (const auto strand = waiter.lock(); strand && !strand->finished()) strand->Resume();
    }
}

Tween Tween::Eased(Easing easing) const {
    if (state_) state_->easing = std::move(easing);
    return *this;
}

Tween Tween::Delayed(float seconds) const {
    if (state_) state_->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::InRealTime() const {
    if (state_) state_->realTime = true;
    return *this;
}

Tween Tween::Looped(int times, LoopStyle style) const {
    if (state_) {
        // Any negative number means forever, and 0 counts as 1.
        state_->loops = times < 0 ? forever : std::max(times, 1);
        state_->loopStyle = style;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    // On a tween that has ended the callback is dropped, not called.
    if (IsActive()) state_->onComplete.push_back(std::move(callback));
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
    if (IsActive()) state_->onKill.push_back(std::move(callback));
    return *this;
}

bool Tween::IsActive() const {
    return state_ && state_->Running();
}

// Both work on a copy, because what they call may overwrite or destroy this handle.
void Tween::Kill() const {
    if (IsActive() && !state_->inSequence) std::shared_ptr(state_)->End(false);
}

void Tween::Complete() const {
    if (IsActive() && !state_->inSequence) std::shared_ptr(state_)->Complete();
}

// Needs a tween; `co_await` gets here only when `await_ready` has found an active one.
void Tween::ResumeAtEnd(Strand& strand) const {
    state_->waiters.push_back(strand.weak_from_this());
}

// The length is read now, so set the delay and loops of a tween before adding it. After 1 and 2
// seconds are appended, the parts start at 0 and 1 and the sequence lasts 3.
TweenSequence TweenSequence::Append(const Tween& tween) const {
    if (!IsActive() || !tween.IsActive()) return *this;
    tween.state_->inSequence = true;
    state_->parts.push_back({state_->seconds, tween.state_});
    state_->seconds += tween.state_->TotalSeconds();
    return *this;
}

// If a 3-second tween joins one that starts at 1 in a sequence of 3 seconds, it starts at 1 too
// and the sequence grows to 4.
TweenSequence TweenSequence::Join(const Tween& tween) const {
    if (!IsActive() || !tween.IsActive()) return *this;
    const float start = state_->parts.empty() ? 0 : state_->parts.back().start;
    tween.state_->inSequence = true;
    state_->parts.push_back({start, tween.state_});
    state_->seconds = std::max(state_->seconds, start + tween.state_->TotalSeconds());
    return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) const {
    if (IsActive()) state_->seconds += seconds;
    return *this;
}

namespace Tweens {

Tween Custom(const Object& target, float seconds, std::function<Apply()> begin) {
    auto state = Runtime::Get<TweenSystem>().Add(target);
    state->seconds = std::max(seconds, 0.0f);
    state->begin = std::move(begin);
    return Tween(std::move(state));
}

Tween Move(Transform& transform, Vec3 position, float seconds) {
    return Change(transform, &Transform::position, &Transform::SetPosition, position, seconds);
}

Tween MoveLocal(Transform& transform, Vec3 position, float seconds) {
    return Change(transform, &Transform::localPosition, &Transform::SetLocalPosition, position, seconds);
}

Tween MoveLocalX(Transform& transform, float x, float seconds) {
    return MoveAlong(transform, 0, x, seconds);
}

Tween MoveLocalY(Transform& transform, float y, float seconds) {
    return MoveAlong(transform, 1, y, seconds);
}

Tween MoveLocalZ(Transform& transform, float z, float seconds) {
    return MoveAlong(transform, 2, z, seconds);
}

Tween Rotate(Transform& transform, Vec3 angles, float seconds) {
    return Turn(transform, &Transform::rotation, &Transform::SetRotation, angles, seconds);
}

Tween RotateLocal(Transform& transform, Vec3 angles, float seconds) {
    return Turn(transform, &Transform::localRotation, &Transform::SetLocalRotation, angles, seconds);
}

Tween Scale(Transform& transform, Vec3 scale, float seconds) {
    return Change(transform, &Transform::localScale, &Transform::SetLocalScale, scale, seconds);
}

Tween Jump(Transform& transform, Vec3 position, float height, float seconds) {
    const auto begin = [&transform, position, height]() -> Apply {
        return [&transform, start = transform.position(), position, height](float share) {
            // The added height is 0 at both ends and exactly `height` at a share of 0.5.
            transform.SetPosition(glm::mix(start, position, share) + Axis::up * (4 * height * share * (1 - share)));
        };
    };
    return Custom(transform, seconds, begin).Eased(Ease::LINEAR);
}

Tween Shake(Transform& transform, float seconds, Vec3 strength, int vibrato, float randomness) {
    // Each shake adds its own offset and takes it away again, so that two at once leave nothing behind.
    const auto shift = [&transform, added = std::make_shared<Vec3>(0)](Vec3 offset) {
        // Copies of this closure share `added`, so the one given to OnKill removes what the last
        // step put in.
        transform.SetLocalPosition(transform.localPosition() + (offset - std::exchange(*added, offset)));
    };
    // Half a second at a vibrato of 10 gives 5 jolts.
    const int jolts = std::max(2, static_cast<int>(seconds * static_cast<float>(vibrato)));
    // The offsets are drawn once, here, so a looped shake repeats the same path.
    const Apply apply = [shift, offsets = PlanShake(jolts, strength, randomness)](float share) {
        const float along = Clamp01(share) * static_cast<float>(offsets.size() - 1);
        // Five jolts make 7 offsets. A share of 0.5 lands on offset 3; a share of 1 gives 6, held
        // to 5 so that `from + 1` stays in range.
        const std::size_t from = std::min(static_cast<std::size_t>(along), offsets.size() - 2);
        shift(glm::mix(offsets[from], offsets[from + 1], along - static_cast<float>(from)));
    };
    return Custom(transform, seconds, [apply] { return apply; }).Eased(Ease::LINEAR).OnKill([shift] {
        shift(Vec3(0));
    });
}

TweenSequence Sequence(const Object& target) {
    auto state = Runtime::Get<TweenSystem>().Add(target);
    // Linear, so that each part keeps its own pace and easing.
    state->easing = Ease::LINEAR;
    return TweenSequence(std::move(state));
}

void Kill(const Object& target) {
    // Does nothing when there is no tween system, where Complete and IsTweening need one.
    if (const auto* system = Runtime::TryGet<TweenSystem>()) {
        for (const Tween& tween : system->Of(target)) tween.Kill();
    }
}

void Complete(const Object& target) {
    for (const Tween& tween : Runtime::Get<TweenSystem>().Of(target)) tween.Complete();
}

bool IsTweening(const Object& target) {
    return !Runtime::Get<TweenSystem>().Of(target).empty();
}

}  // namespace Tweens
}  // namespace Engine
