#pragma once

#include <optional>

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/scenes.h"
#include "pilot/session.h"

namespace Game {
class InteractableItem;
class PuzleItemBehaviour;
}  // namespace Game

/// What the pilot reads from the world. Nothing here changes it.
namespace Pilot {

inline constexpr float standingEyeHeight = 1.28f;
inline constexpr float crouchedEyeHeight = 0.53f;

Vec3 Feet();
Vec3 Eyes();
float FlatDistance(Vec3 a, Vec3 b);

/// In a map, with the HUD up and the clock running.
bool InControl();
bool BeingCaught();
/// The extra-life offer is up.
bool OfferShows();
bool Completed(PuzleName puzzle);
PuzleItemBehaviour& Item(PuzleItemName name);
/// The map in which the item can be picked up.
GameScene MapOf(PuzleItemName name);
/// "CAFETERIA (1.00, 0.00, 2.00)"
std::string Whereabouts();
/// What the toast line shows; empty when it is hidden.
std::string Toast();
/// Every checkbox's and slider's setting as stored, or its default.
std::vector<float> StoredSettingsValues();

/// The nearest active component of a type that passes a test, or null.
template <class T, class Test>
T* FindNearest(Test test) {
    T* nearest = nullptr;
    const auto distance = [](const T* found) { return glm::distance(found->transform().position(), Feet()); };
    for (const Ref<T>& candidate : Scenes::FindAll<T>()) {
        if (test(*candidate) && (!nearest || distance(candidate.get()) < distance(nearest))) nearest = candidate.get();
    }
    return nearest;
}

/// The same, but the pilot is stuck without one.
template <class T, class Test>
T& Nearest(Test test) {
    if (T* found = FindNearest<T>(test)) return *found;
    throw Stuck("found no fitting " + TypeName(typeid(T)));
}

template <class T>
T& Nearest() {
    return Nearest<T>([](const T&) { return true; });
}

/// The nearest that reports this puzzle.
template <class T>
T& ActionFor(PuzleName puzzle) {
    return Nearest<T>([puzzle](const T& action) { return action.actionName == puzzle; });
}

/// How near a path has to end to count as arriving.
inline constexpr float arrivalSlack = 0.45f;

/// The first leg of a way to somewhere.
struct Way {
    NavPath path;
    /// The fence, rope or window to use at its end, if the goal lies beyond one.
    Ref<InteractableItem> crossing;
    /// Whether the goal is at the end of this leg.
    bool last = true;
    float totalLength = 0;
};

/// A way that the player can take, through doors that are not locked and by whatever can be jumped or climbed.
std::optional<Way> FindWay(Vec3 from, Vec3 to);

/// A place from which something can be used or hit.
struct Stance {
    Vec3 feet{0};
    bool crouched = false;
    Vec3 aim{0};
    float cost = 0;
};

/// Where the interaction ray reaches the object from, among the places that the player can get to; the best first.
std::vector<Stance> StancesToUse(const SceneObject& target, bool byCrossings = true);
/// Where the object is in plain sight from, within that range.
std::vector<Stance> StancesToHit(const SceneObject& target, float nearest, float farthest);
/// Where a point is in plain sight from, close by, whatever lies there; the best first.
std::vector<Stance> StancesToSee(Vec3 point);

/// Places of the mesh on rings about a point, on the floors from which it is at a child's height.
std::vector<Vec3> PlacesAround(Vec3 middle, const std::vector<float>& radii, const std::vector<float>& depths);

/// Points within the object's colliders, the middle of each first.
std::vector<Vec3> AimPoints(const SceneObject& target);
/// The middle of the object's first collider, or else its position.
Vec3 MiddleOf(const SceneObject& object);

}  // namespace Pilot
