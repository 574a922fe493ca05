#pragma once

#include "engine/physics/collider.h"

namespace Engine {

/// What characters and the navigation mesh agree on.
namespace Walking {
inline constexpr float stepHeight = 0.35f;
inline constexpr float slopeLimit = 50;  ///< Degrees.
}  // namespace Walking

/// An upright cylinder that walks: it slides along walls, climbs steps and pushes itself out of what it is in. To
/// teleport it, set its transform. It never meets the colliders below its own object. See CharacterListener.
class CharacterController : public Collider {
public:
    /// What stops a move. Scenery is what has no body and is no character. Whatever does not is still reported as
    /// touched.
    enum class StoppedBy { Everything, AllButDynamicBodies, SceneryOnly };

    void Describe(Fields& fields) override;
    std::vector<Shape> shapes() const override;

    /// Moves as far as it can. Does nothing while it is switched off.
    void Move(Vec3 motion);
    /// Whether the last move ended on ground that is not too steep.
    bool isGrounded() const { return grounded_; }
    /// The middle of the cylinder's underside.
    Vec3 feet() const;

    // In the object's own space, so they follow its scale.
    float radius() const { return radius_; }
    float height() const { return height_; }
    Vec3 center() const { return center_; }
    void SetHeight(float height);
    void SetCenter(Vec3 center);
    /// Keeps the underside at the object's origin, whatever the height and the centre.
    void StandOnOrigin();

    float stepOffset = Walking::stepHeight;  ///< Metres, whatever the scale.
    StoppedBy stoppedBy = StoppedBy::Everything;

private:
    float radius_ = 0.3f;
    float height_ = 1.8f;
    Vec3 center_{0};
    bool standsOnOrigin_ = false;
    bool grounded_ = false;
};

}  // namespace Engine
