/*
 * Reads the state of the running game for the pilot and works out how the player can get somewhere
 * and where to stand to use, hit or see a thing. Ways are paths on the navigation mesh, joined by
 * crossings such as jumps when walking alone does not get there. The searches for stances gather
 * places on the mesh, drop them to the ground, test them with rays, and leave it to KeepReachable
 * to discard and rank them. Answers hold for the moment of the call, as they start from the
 * player's present place and the scene as it stands.
 */
#include "pilot/survey.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/ads/extra_life.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/transition_manager.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"
#include "game/world/doors.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_animation_action.h"
#include "pilot/perception.h"

namespace Pilot {
namespace {

/// Less than the ray's own reach, since the pilot never stands exactly where it meant to.
constexpr float comfortableReach = 1.35f;
// Added to the length of a way for each crossing, so one counts as much as 4 m of walking.
constexpr float crossingCost = 4;
// Bounds the recursion in FindWay, where every level tries each crossing again.
constexpr int mostCrossings = 2;

// Taken from the player's own component, so that the pilot's rays meet the same layers as the
// game's interaction.
LayerMask RayLayers() {
    return PlayerController::instance->object().Require<PlayerInteraction>().interactionLayers;
}

// The ray starts 0.4 above the point, so a point slightly under the floor still finds it, and ends
// 2.1 below. With no ground in that range the point comes back unchanged.
Vec3 GroundBelow(Vec3 point) {
    const auto hit = Physics::Raycast(point + Axis::up * 0.4f, -Axis::up, 2.5f, LayerMask::Of({"Default", "Barrier"}));
    return hit ? hit->point : point;
}

/// Also when the door stands open: it shuts by itself before the walk gets there.
bool GoesAgainstOneWayDoor(const NavPath& path) {
    return Game::GoesAgainstOneWayDoor(path, Scenes::FindAll<OneDirectionDoor>());
}

// A path that was found may still end short of the goal, so its end is compared with it. The
// separate limit on height keeps a spot on the floor above or below from passing as arrival.
std::optional<NavPath> Walk(Vec3 from, Vec3 to) {
    NavPath path = NavMesh::Current()->FindPath(from, to);
    if (!path.found() || FlatDistance(path.end(), to) > arrivalSlack || std::abs(path.end().y - to.y) > 1)
        return std::nullopt;
    return path;
}

/// Round by a patrol point, if the straight way leads to the wrong side of a one-way door.
std::optional<Way> WayOnFoot(Vec3 from, Vec3 to) {
    const std::optional<NavPath> direct = Walk(from, to);
    if (!direct) return std::nullopt;
    // The third value, last, says that this leg ends at the goal itself.
    if (!GoesAgainstOneWayDoor(*direct)) return Way{*direct, nullptr, true, direct->Length()};

    std::optional<Way> best;
    for (const Ref<WaypointBehaviour>& waypoint : Scenes::FindAll<WaypointBehaviour>()) {
        const Vec3 via = waypoint->transform().position();
        const auto first = Walk(from, via), second = Walk(via, to);
        if (!first || !second || GoesAgainstOneWayDoor(*first) || GoesAgainstOneWayDoor(*second)) continue;
        const float length = first->Length() + second->Length();
        // Only the leg to the patrol point is returned, with last false, so the way on has to be
        // sought again from there. The length covers both legs: 6 m to the point and 5 m beyond
        // give a path of 6 m and a total of 11.
        if (!best || length < best->totalLength) best = Way{*first, nullptr, false, length};
    }
    return best;
}

// One direction only; an action that works both ways is listed twice. Both ends are points on the
// navigation mesh.
struct Crossing {
    Ref<InteractableItem> action;
    Vec3 from, to;
};

std::vector<Crossing> Crossings() {
    std::vector<Crossing> crossings;
    const auto add = [&](InteractableItem& action, const Ref<Transform>& from, const Ref<Transform>& to) {
        // Actions that are unavailable now, or lack an end, are left out, so the list must be
        // gathered afresh when the state of the scene changes.
        if (!action.interactionAvailable || !from || !to) return;
        const auto start = NavMesh::Current()->NearestPoint(GroundBelow(from->position()));
        const auto end = NavMesh::Current()->NearestPoint(GroundBelow(to->position()));
        if (start && end) crossings.push_back({action, *start, *end});
    };
    for (const Ref<JumpAction>& jump : Scenes::FindAll<JumpAction>()) {
        add(*jump, jump->p1, jump->p2);
        add(*jump, jump->p2, jump->p1);
    }
    for (const Ref<UseAnimationAction>& action : Scenes::FindAll<UseAnimationAction>()) {
        // The forward and reverse animations have their own start and end points, so each gives a
        // crossing of its own.
        for (const auto* way : {&action->forwardAnimation, &action->reverseAnimation})
            add(*action, way->startPoint, way->endPoint);
    }
    return crossings;
}

// Returns just the first leg of the best way, with the length of the whole. A way on foot is taken
// as soon as there is one, even if a crossing would be shorter.
std::optional<Way> FindWay(Vec3 from, Vec3 to, const std::vector<Crossing>& crossings, int crossingsLeft) {
    std::optional<Way> best = WayOnFoot(from, to);
    if (best || crossingsLeft == 0) return best;
    for (const Crossing& crossing : crossings) {
        std::optional<Way> first = WayOnFoot(from, crossing.from);
        const auto rest = first ? FindWay(crossing.to, to, crossings, crossingsLeft - 1) : std::nullopt;
        if (!rest) continue;
        // The crossing is attached only if the leg really ends at its start. If the leg is a
        // detour that stops at a patrol point, last is already false, and the action must not be
        // tried from there.
        if (std::exchange(first->last, false)) first->crossing = crossing.action;
        // With 5 m to the jump and 7 m after it, the total is 5 + 4 + 7 = 16.
        first->totalLength += crossingCost + rest->totalLength;
        if (!best || first->totalLength < best->totalLength) best = first;
    }
    return best;
}

/// The ray hits the target from here, and also from a little to either side.
/// Whether rays from the eyes and from either side of them, `sway` apart, all get to the target.
bool Reaches(Vec3 eyes, Vec3 aim, const SceneObject& target, float sway) {
    // A level offset at right angles to the line of sight. With a sway of 0 the three rays are the
    // same.
    const Vec3 side = Normalized(glm::cross(Axis::up, aim - eyes)) * sway;
    return std::ranges::all_of(std::array{eyes, eyes + side, eyes - side}, [&](Vec3 origin) {
        const auto hit = Physics::Raycast(origin, aim - origin, comfortableReach, RayLayers(), Triggers::Include);
        // The collider must sit on the target object itself; one on a child or parent counts as
        // something in the way.
        return hit && &hit->collider->object() == &target;
    });
}

// Looks for a ceiling between 0.3 and 1.5 above the feet. Starting above the ground keeps the
// floor itself out of the test.
bool RoomToStand(Vec3 feet) {
    return !Physics::Raycast(feet + Axis::up * 0.3f, Axis::up, 1.2f, PlayerController::instance->techo);
}

// Adds the length of the way to the cost each stance came with, so a comfortable place far off can
// lose to an awkward one close by. The result is sorted cheapest first, equal costs keep their
// order, and it is empty if nothing can be reached. Without crossings the empty list leaves only
// ways on foot.
std::vector<Stance> KeepReachable(std::vector<Stance> stances, bool byCrossings) {
    const std::vector<Crossing> crossings = byCrossings ? Crossings() : std::vector<Crossing>();
    std::erase_if(stances, [&](Stance& stance) {
        const auto way = FindWay(Feet(), stance.feet, crossings, mostCrossings);
        if (way) stance.cost += way->totalLength;
        return !way;
    });
    std::ranges::stable_sort(stances, {}, &Stance::cost);
    return stances;
}

}  // namespace

Vec3 Feet() {
    return PlayerController::instance->controller->feet();
}

Vec3 Eyes() {
    return PlayerController::instance->mainCam->position();
}

float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Flat(a - b));
}

// The instance tests stand first because the later ones use the player. A hidden game UI, a
// covering transition, a jump or stopped time each count as not being in control.
bool InControl() {
    const Ref<PlayerController> player = PlayerController::instance;
    return GamePlayController::instance && player && player->object().active() && !player->jumping &&
           GameUIManager::instance->gameUIContent->active() && !TransitionManager::instance->IsCovering() &&
           Time::Scale() > 0 && !Time::IsHeld();
}

bool BeingCaught() {
    const Ref<VeskBehaviour> vesk = VeskBehaviour::instance;
    return vesk && vesk->object().active() && vesk->state == VeskState::ATTACK;
}

bool OfferShows() {
    return RI_AdsManager::instance && RI_AdsManager::instance->extralifeRI->object().active();
}

bool Completed(PuzleName puzzle) {
    return PuzlesManager::instance->IsCompleted(puzzle);
}

PuzleItemBehaviour& Item(PuzleItemName name) {
    return *InteractableItemsManager::instance->GetPuzleItem(name);
}

// The order of the tests matters. A carried item, or one in the van, counts as being in the
// current scene whatever places are recorded for it, and a temporary location goes before the one
// given at the start. Only an item with none of these throws.
GameScene MapOf(PuzleItemName name) {
    const PuzleItemData& data = *InteractableItemsManager::instance->GetPuzleItemData(name);
    if (PlayerCarries(name) || data.insideVan) return GameManager::CurrentScene();
    if (data.isDirty) return data.tempLocation.scene;
    if (!data.sceneLocation) throw Stuck(NameOf(name) + " has no place in this run");
    return data.sceneLocation->scene;
}

// Feet() is evaluated only inside a map, so this can also be called from the menu, where it gives
// the scene's name alone.
std::string Whereabouts() {
    const bool inMap = GamePlayController::instance && PlayerController::instance;
    return inMap ? fmt::format("{} {}", Scenes::Current().name, Feet()) : Scenes::Current().name;
}

// Check boxes come first and sliders after, both in the order of their enumerators, so two results
// can be compared place by place.
std::vector<float> StoredSettingsValues() {
    std::vector<float> values;
    for (const CheckBoxType type : AllEnumerators<CheckBoxType>())
        values.push_back(static_cast<float>(GameManager::StoredSettingsValue(type)));
    for (const SliderType type : AllEnumerators<SliderType>()) values.push_back(GameManager::StoredSettingsValue(type));
    return values;
}

// An empty text stands both for no message manager and for a message that is not showing.
std::string Toast() {
    const Ref<MessagesManager> toast = MessagesManager::instance;
    return toast && toast->msgContent->active() ? toast->messageText->text() : "";
}

std::optional<Way> FindWay(Vec3 from, Vec3 to) {
    if (!NavMesh::Current()) throw Stuck("this scene has no navigation mesh");
    // Tried first so that the scene is searched for crossings only when walking does not get
    // there.
    if (auto way = WayOnFoot(from, to)) return way;
    return FindWay(from, to, Crossings(), mostCrossings);
}

// Takes 16 directions, 22.5 degrees apart, for each radius. The depths are measured down from the
// middle, since a thing may lie on the floor or well above it: 1.4 finds the floor under something
// on a high shelf.
std::vector<Vec3> PlacesAround(Vec3 middle, const std::vector<float>& radii, const std::vector<float>& depths) {
    constexpr int bearings = 16;
    std::vector<Vec3> places;
    for (const float radius : radii) {
        for (int i = 0; i < bearings; ++i) {
            const Vec3 ring = middle + FromEuler({0, 360.0f * i / bearings, 0}) * Axis::forward * radius;
            for (const float depth : depths) {
                const auto place = NavMesh::Current()->NearestPoint(ring - Axis::up * depth, 1);
                const auto near = [&](Vec3 other) { return glm::distance(other, *place) < 0.2f; };
                // The test of place must come first, because near dereferences it. Of places
                // closer than 0.2 to one another the first is kept, so the radii listed earlier
                // win.
                if (place && std::ranges::none_of(places, near)) places.push_back(*place);
            }
        }
    }
    return places;
}

// Gives seven points for each shape of an enabled collider. The shape's centre comes first, and
// callers rely on that: MiddleOf takes the first point, and StancesToUse adds a penalty for any
// other.
std::vector<Vec3> AimPoints(const SceneObject& target) {
    std::vector<Vec3> points;
    for (const Ref<Collider>& collider : target.GetAll<Collider>()) {
        if (!collider->enabled()) continue;
        for (const Shape& shape : collider->shapes()) {
            points.push_back(target.transform().ToWorld(shape.center));
            for (const Vec3 axis : {Axis::up, Axis::right, Axis::forward}) {
                for (const float side : {0.3f, -0.3f}) {
                    // On a box 1 m wide the face is 0.5 from the centre, so a point at 0.3 stays
                    // inside and a ray towards it has to meet the surface.
                    points.push_back(
                        target.transform().ToWorld(shape.center + shape.rotation * (axis * shape.size * side)));
                }
            }
        }
    }
    return points;
}

// An object without an enabled collider has no aim points, and its own position is used in their
// place.
Vec3 MiddleOf(const SceneObject& object) {
    const std::vector<Vec3> points = AimPoints(object);
    return points.empty() ? object.transform().position() : points.front();
}

std::vector<Stance> StancesToUse(const SceneObject& target, bool byCrossings) {
    if (!NavMesh::Current()) throw Stuck("this scene has no navigation mesh");
    const std::vector<Vec3> aims = AimPoints(target);
    std::vector<Stance> stances;
    // The walkable spots near it that the body can step to: rings round it would miss a narrow way in, such as the
    // gap between a crate and the wall, and offer the top of a carton that the mesh joins to the floor. Rings serve
    // only where the player is off the mesh.
    std::vector<Vec3> places;
    for (const NavMesh::Spot& spot : NavMesh::Current()->SpotsNear(Feet(), MiddleOf(target), 1.5f, 3, 0.25f))
        places.push_back(spot.point);
    if (places.empty()) places = PlacesAround(MiddleOf(target), {0.5f, 0.8f, 1.1f, 1.5f}, {0.2f, 1.4f});
    // Room to spare for where the body really ends up, if there is any: a narrow way in leaves none.
    for (const float sway : {0.07f, 0.0f}) {
        for (const Vec3 place : places) {
            const Vec3 feet = GroundBelow(place);
            for (const bool crouched : {false, true}) {
                // Standing is tried first and skipped under a low ceiling. The break below ends
                // the search at the first posture that works, so a place yields one stance at
                // most.
                if (!crouched && !RoomToStand(feet)) continue;
                const Vec3 eyes = feet + Axis::up * (crouched ? crouchedEyeHeight : standingEyeHeight);
                const auto aim =
                    std::ranges::find_if(aims, [&](Vec3 point) { return Reaches(eyes, point, target, sway); });
                if (aim == aims.end()) continue;
                // An arm's length away is best: from there it is in plain view, and a door has room to open.
                const float awkwardness =
                    3 * std::abs(FlatDistance(feet, *aim) - 0.85f) + (aim == aims.begin() ? 0 : 1);
                stances.push_back({feet, crouched, *aim, awkwardness + (crouched ? 3 : 0)});
                break;
            }
        }
        // Filtered within the pass, so that stances nobody can get to do not prevent the second,
        // tighter pass. That pass starts only with an empty list, so no cost is added twice.
        stances = KeepReachable(std::move(stances), byCrossings);
        // A path on the mesh is not enough, as the body must also manage the steps along it. The
        // layers are those on which GroundBelow finds the floor.
        std::erase_if(stances, [](const Stance& stance) {
            return !NavMesh::Current()->FindPath(Feet(), stance.feet).Climbable(LayerMask::Of({"Default", "Barrier"}));
        });
        if (!stances.empty()) break;
    }
    return stances;
}

std::vector<Stance> StancesToHit(const SceneObject& target, float nearest, float farthest) {
    const Vec3 aim = MiddleOf(target);
    std::vector<float> radii;
    // From 2 to 4 this gives 2, 2.7 and 3.4. If nearest is beyond farthest there are no radii, and
    // so no stances.
    for (float radius = nearest; radius <= farthest; radius += 0.7f) radii.push_back(radius);

    std::vector<Stance> stances;
    for (const Vec3 place : PlacesAround(aim, radii, {1, 2.5f, 4})) {
        const Vec3 feet = GroundBelow(place);
        const Vec3 eyes = feet + Axis::up * standingEyeHeight;
        // What is thrown or shot leaves from the hand, which is below the eyes and to the right.
        const Vec3 hand = eyes + Normalized(glm::cross(Axis::up, aim - eyes)) * 0.2f - Axis::up * 0.2f;
        const auto clearFrom = [aim](Vec3 origin) {
            // The ray stops 0.25 short of the aim, so that the target's own surface is not taken
            // for an obstacle.
            return !Physics::Raycast(origin, aim - origin, glm::distance(origin, aim) - 0.25f, RayLayers());
        };
        if (RoomToStand(feet) && clearFrom(eyes) && clearFrom(hand)) {
            // Each metre of distance to the target costs as much as 5 m of walking, so a closer
            // throw is worth a fair detour.
            stances.push_back({feet, false, aim, 5 * glm::distance(eyes, aim)});
        }
    }
    return KeepReachable(std::move(stances), true);
}

std::vector<Stance> StancesToSee(Vec3 point) {
    if (!NavMesh::Current()) throw Stuck("this scene has no navigation mesh");
    // Whether something lies there is what the look is for, so the things that may lie there do not count.
    const auto sees = [point](Vec3 eyes) {
        const Vec3 way = point - eyes;
        // Stops 0.05 short of the point, so that the surface the point lies on does not count as
        // hiding it.
        const auto hit = Physics::Raycast(
            eyes, way, glm::length(way) - 0.05f, OpaqueLayers(), Triggers::Ignore,
            [](const Collider& collider) { return !collider.object().GetAbove<PuzleItemBehaviour>(); });
        return !hit && !FoliageHides(eyes, point);
    };
    std::vector<Stance> stances;
    for (const Vec3 place : PlacesAround(point, {0.7f, 1.1f, 1.6f, 2.4f}, {0.2f, 1.4f})) {
        const Vec3 feet = GroundBelow(place);
        for (const bool crouched : {false, true}) {
            if (!crouched && !RoomToStand(feet)) continue;
            if (!sees(feet + Axis::up * (crouched ? crouchedEyeHeight : standingEyeHeight))) continue;
            // The best distance is 1.1 m: crouching at 1.6 m costs 2 × 0.5 + 2 = 3 before the walk
            // is added.
            stances.push_back(
                {feet, crouched, point, 2 * std::abs(FlatDistance(feet, point) - 1.1f) + (crouched ? 2 : 0)});
            break;
        }
    }
    return KeepReachable(std::move(stances), true);
}

}  // namespace Pilot
