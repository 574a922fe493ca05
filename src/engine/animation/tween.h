#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/animation/easing.h"
#include "engine/core/task.h"
#include "engine/scene/transform.h"

namespace Engine {

struct TweenState;

enum class LoopStyle { Restart, BackAndForth };

/// A handle to a change spread over time. The tween runs whether or not the handle is kept, also while its target is
/// inactive, and is dropped silently with its target. It reads its starting value when it first moves, after its delay.
/// `co_await` waits until it has completed or been killed.
class Tween {
public:
    static constexpr int forever = -1;

    /// No tween: it counts as ended.
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    /// OUT_QUAD unless given; a sequence, a shake and a jump are LINEAR.
    Tween Eased(Easing easing) const;
    Tween Delayed(float seconds) const;
    /// Runs on the real-time clock, and so also while the game is paused.
    Tween InRealTime() const;
    /// Plays that many times in all, or `forever`.
    Tween Looped(int times, LoopStyle style = LoopStyle::Restart) const;
    /// Callbacks add to those already there, and are not called once the target is gone.
    Tween OnComplete(std::function<void()> callback) const;
    /// When the tween ends in any way; after the completion callbacks if it completed.
    Tween OnKill(std::function<void()> callback) const;

    bool IsActive() const;
    /// Stops it where it stands.
    void Kill() const;
    /// Jumps to the end.
    void Complete() const;

    bool await_ready() const { return !IsActive(); }
    void await_resume() const {}

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const {
        Strand& strand = *handle.promise().strand;
        strand.Suspend(handle);
        ResumeAtEnd(strand);
    }

protected:
    std::shared_ptr<TweenState> state_;

private:
    friend class TweenSequence;

    void ResumeAtEnd(Strand& strand) const;
};

/// Tweens played as one. Those added to it no longer run, and cannot be killed, on their own.
class TweenSequence : public Tween {
public:
    using Tween::Tween;

    /// After everything added so far.
    TweenSequence Append(const Tween& tween) const;
    /// Starting with the one last appended.
    TweenSequence Join(const Tween& tween) const;
    TweenSequence AppendInterval(float seconds) const;
};

namespace Tweens {

/// Shows the share of the way gone, which some eases take beyond 0..1.
using Apply = std::function<void(float)>;

/// The most general tween. `begin` is called once, when it first moves, and returns what shows its progress.
Tween Custom(const Object& target, float seconds, std::function<Apply()> begin);

/// Takes a number or a vector from what `get` gives to `end`: To(*this, [this] { return alpha; }, setAlpha, 0, 1).
template <class Get, class Set, class T = std::invoke_result_t<Get>>
Tween To(const Object& target, Get get, Set set, std::type_identity_t<T> end, float seconds) {
    return Custom(target, seconds, [get, set, end]() -> Apply {
        return [start = get(), set, end](float share) { set(start * (1 - share) + end * share); };
    });
}

/// The same for a member of the target.
template <class T>
Tween To(const Object& target, T& member, std::type_identity_t<T> end, float seconds) {
    return To(target, [&member] { return member; }, [&member](T value) { member = value; }, end, seconds);
}

Tween Move(Transform& transform, Vec3 position, float seconds);
Tween MoveLocal(Transform& transform, Vec3 position, float seconds);
Tween MoveLocalX(Transform& transform, float x, float seconds);
Tween MoveLocalY(Transform& transform, float y, float seconds);
Tween MoveLocalZ(Transform& transform, float z, float seconds);
/// To these Euler angles, by the shortest way.
Tween Rotate(Transform& transform, Vec3 angles, float seconds);
Tween RotateLocal(Transform& transform, Vec3 angles, float seconds);
Tween Scale(Transform& transform, Vec3 scale, float seconds);
/// One arc to a world position, rising `height` above the straight line.
Tween Jump(Transform& transform, Vec3 position, float height, float seconds);
/// Rattles the local position, `vibrato` times a second and fading out. Each jolt turns back on the last, give or take
/// `randomness` degrees. However it ends, the object is back where it was.
Tween Shake(Transform& transform, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90);

TweenSequence Sequence(const Object& target);

/// Every tween of this target. That of a move, turn or scaling is the transform.
void Kill(const Object& target);
void Complete(const Object& target);
bool IsTweening(const Object& target);

}  // namespace Tweens
}  // namespace Engine
