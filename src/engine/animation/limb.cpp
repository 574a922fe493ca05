/*
 * Solves a two-bone limb by the law of cosines: the distance to the target and both bone lengths
 * fix the angles of the upper and middle joints. It reads where the target is now, so it has to
 * run after the pose is set.
 */
#include "engine/animation/limb.h"

#include <cmath>

namespace Engine {

void Limb::Describe(Fields& fields) {
    fields.Required("middle", middle_);
    fields.Required("end", end_);
    fields.Required("target", target_);
    fields("bend", bend_);
    fields("turnsEnd", turnsEnd_);
}

void Limb::Solve() {
    if (!enabled() || !object().parent()) return;
    const Transform& parent = object().parent()->transform();
    const float upper = glm::length(middle_->localPosition());
    const float lower = glm::length(end_->localPosition());
    const Vec3 toTarget = parent.ToLocal(target_->position()) - transform().localPosition();
    const Vec3 along = Normalized(toTarget);
    // The hinge of a knee that points forward is +x; so is that of an elbow that points back.
    const float side = bend_.z >= 0 ? 1 : -1;
    const Vec3 hinge = Normalized(glm::cross(bend_, along)) * side;
    // With the target in line with the bend there is no plane to bend in, so the limb keeps its
    // pose.
    if (hinge == Vec3(0)) return;

    constexpr float slack = 0.001f;
    // Keeps the triangle possible: bones of 0.4 and 0.5 reach from 0.101 to 0.899.
    const float reach = glm::clamp(glm::length(toTarget), std::abs(upper - lower) + slack, upper + lower - slack);
    const auto angleBetween = [](float a, float b, float opposite) {
        return std::acos(glm::clamp((a * a + b * b - opposite * opposite) / (2 * a * b), -1.0f, 1.0f));
    };
    const Quat straight = glm::quat_cast(Mat3(hinge, -along, glm::cross(hinge, -along)));
    transform().SetLocalRotation(straight * glm::angleAxis(-side * angleBetween(upper, reach, lower), Axis::right));
    // A straight limb has an inner angle of pi, which gives no turn.
    middle_->SetLocalRotation(
        glm::angleAxis(side * (glm::pi<float>() - angleBetween(upper, lower, reach)), Axis::right));
    if (turnsEnd_) end_->SetRotation(target_->rotation());
}

}  // namespace Engine
