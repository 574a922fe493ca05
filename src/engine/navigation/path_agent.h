#pragma once

#include <optional>

#include "engine/navigation/nav_mesh.h"

namespace Engine {

class CharacterController;

/// Walks its object's CharacterController over the NavMesh. The object's origin is at its feet. The agent takes its
/// pose from the object anew in every frame, so others may move or turn the object at any time.
class PathAgent : public Component {
public:
    void Describe(Fields& fields) override;

    std::optional<Vec3> destination() const { return destination_; }
    /// With `canSearch`, the path is computed in the agent's next update, also while it may not move.
    void SetDestination(Vec3 destination);
    /// Computes the path now.
    void SearchPath();
    /// Forgets destination and path, and lets go of a link. Deactivation does the same.
    void ClearPath();

    /// The corner it is heading for; on a link, the link's far end; without a path, its feet.
    Vec3 steeringTarget() const;
    bool traversingLink() const { return link_.has_value(); }
    /// No link is left between it and the end of its path.
    bool onLastPathPart() const;
    Vec3 feetPosition() const { return transform().position(); }
    Vec3 velocity() const { return velocity_; }
    const NavPath& path() const { return path_; }
    CharacterController& controller() const;

    bool canMove = true;
    bool canSearch = true;
    bool isStopped = false;  ///< Slows to a halt and keeps the path.
    bool enableRotation = true;
    float maxSpeed = 1;
    float endReachedDistance = 0.3f;
    float acceleration = 10;
    float rotationSpeed = 360;  ///< Degrees a second.
    float repathSeconds = 0.5f;

protected:
    /// The agent's own handling takes the path over. One that was not found() is reported too.
    virtual void OnPathComputed(const NavPath& path);
    /// Once for each destination, when the moving agent is within `endReachedDistance` of its end. Its own handling
    /// halts.
    virtual void OnDestinationReached();
    /// Each frame: moves the object towards the simulated pose. Skipping it leaves the object to others.
    virtual void CommitPose(Vec3 position, Quat rotation);

    // A subclass that overrides one of these calls it.
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    /// The points of a link that are still ahead.
    using Climb = std::vector<Vec3>;

    Vec3 Walk(Vec3 position, float seconds);
    Vec3 FollowLink(Vec3 position, float seconds);
    Quat Turn(Vec3 motion, float seconds) const;
    float RemainingDistance() const;
    bool PassesThroughScenery() const;
    void PassCorners(Vec3 position);
    void WatchProgress(Vec3 wanted, Vec3 made, float seconds);

    std::optional<Vec3> destination_;
    NavPath path_;
    std::size_t nextCorner_ = 0;
    std::optional<Climb> link_;
    Vec3 velocity_{0};
    Vec3 lastPosition_{0};
    float speed_ = 0;
    float fallSpeed_ = 0;
    float untilSearch_ = 0;
    float blockedSeconds_ = 0;
    float freeMetres_ = 0;
    bool destinationIsNew_ = false;
    bool reached_ = false;
};

}  // namespace Engine
