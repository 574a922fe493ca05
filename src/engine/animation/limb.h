#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// Bends an arm or a leg so that its end reaches a target, which is what the clips then move: a planted foot stays
/// planted whatever the hips do. It sits on the upper joint; both bones hang along -y, and the middle joint turns about
/// x. The animator above it solves it after every pose.
class Limb : public Component {
public:
    void Describe(Fields& fields) override;

    void Solve();

private:
    Ref<Transform> middle_;
    Ref<Transform> end_;
    Ref<Transform> target_;
    bool turnsEnd_ = true;       ///< The end takes the target's rotation too, as a foot does.
    Vec3 bend_ = Axis::forward;  ///< Where the knee or elbow points, as the upper joint's parent sees it.
};

}  // namespace Engine
