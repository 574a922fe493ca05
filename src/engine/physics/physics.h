#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/physics/collider.h"

namespace Engine {

class TypeRegistry;

struct RayHit {
    Ref<Collider> collider;
    Vec3 point{0};
    Vec3 normal{0};  ///< Exact for a face that looks along a world axis.
    float distance = 0;
};

/// Whether a query meets trigger volumes.
enum class Triggers { Ignore, Include };

void RegisterPhysicsTypes(TypeRegistry& types);

/// Queries see every object where it is now, also between fixed steps. Directions need not be unit vectors.
namespace Physics {

/// The first hit. A shape that the ray starts in is not hit.
std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float distance, LayerMask layers = {},
                              Triggers triggers = Triggers::Ignore);
/// The first hit on a collider that `meets` takes; the ray passes through the others.
std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float distance, LayerMask layers, Triggers triggers,
                              const std::function<bool(const Collider&)>& meets);

/// The first hit of a shape, given in world space, that moves in a straight line.
std::optional<RayHit> Sweep(const Shape& shape, Vec3 direction, float distance, LayerMask layers = {},
                            Triggers triggers = Triggers::Ignore);

/// The colliders that a shape, given in world space, reaches into.
std::vector<Ref<Collider>> Overlap(const Shape& shape, LayerMask layers = {}, Triggers triggers = Triggers::Ignore);

/// The layer matrix, which starts as settings/physics.yaml has it. It holds for contacts, characters and triggers.
bool LayersCollide(Layer a, Layer b);
void SetLayersCollide(Layer a, Layer b, bool collide);

/// Lasts for as long as both exist, also while they are switched off.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

}  // namespace Physics
}  // namespace Engine
