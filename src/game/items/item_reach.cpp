#include "game/items/item_reach.h"

#include "engine/navigation/nav_mesh.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/world/doors.h"

namespace Game {
namespace {

/// Spots are tried this far apart. A quarter of a metre finds the gap between two sacks that the hand gets through.
constexpr float spotSpacing = 0.25f;
/// The body at a spot is as thin as the walkable area's clearance from walls, so that every spot of it counts.
constexpr float bodyRadius = 0.24f;
/// What the eyes need above them.
constexpr float headroom = 0.08f;
/// Aim is taken at the middle of each of the thing's shapes and at points half-way to its corners.
constexpr float aimShare = 0.5f;
/// A reach counts only if it holds with the head this far to either side, and this far short of the ray's length:
/// nobody stands to the centimetre.
constexpr float sway = 0.05f;
constexpr float slack = 0.1f;

/// Where the interaction ray may be aimed to meet the thing.
std::vector<Vec3> AimPoints(const Collider& thing) {
    std::vector<Vec3> points;
    const Transform& place = thing.transform();
    for (const Shape& shape : thing.shapes()) {
        if (shape.kind == Shape::Kind::Hull) {
            Vec3 middle{0};
            for (const Vec3 point : shape.points) middle += point / float(shape.points.size());
            points.push_back(place.ToWorld(middle));
            for (const Vec3 point : shape.points) points.push_back(place.ToWorld(glm::mix(middle, point, aimShare)));
            continue;
        }
        points.push_back(place.ToWorld(shape.center));
        for (const float x : {-1.0f, 1.0f}) {
            for (const float y : {-1.0f, 1.0f}) {
                for (const float z : {-1.0f, 1.0f}) {
                    const Vec3 corner = Vec3(x, y, z) * shape.size / 2.0f * aimShare;
                    points.push_back(place.ToWorld(shape.center + shape.rotation * corner));
                }
            }
        }
    }
    return points;
}

/// What keeps the child's body out: the scenery and anything else it cannot push aside.
LayerMask BodyLayers() {
    const Layer body = Layer::Named("Player");
    LayerMask mask{0};
    for (int index = 0; index < 32; ++index) {
        if (Physics::LayersCollide(body, Layer{index})) mask.bits |= 1u << index;
    }
    return mask;
}

/// Whether a body fits at the spot from its step up to above its eyes, so that they are not inside a shelf.
bool BodyFits(Vec3 spot, float eyeHeight, const Collider& thing) {
    const float bottom = Walking::stepHeight, top = eyeHeight + headroom;
    const Shape body{.kind = Shape::Kind::Cylinder,
                     .center = spot + Axis::up * ((bottom + top) / 2),
                     .size = {2 * bodyRadius, top - bottom, 2 * bodyRadius}};
    for (const Ref<Collider>& other : Physics::Overlap(body, BodyLayers())) {
        if (other.get() == &thing || !other->isFixed()) continue;
        if (dynamic_cast<const CharacterController*>(other.get())) continue;
        return false;
    }
    return true;
}

/// Whether the interaction ray from these eyes meets the thing, and not only a sliver of it: at two of the points
/// aimed at at least, with the head a little to either side and the eyes a little further off.
bool ReachesFrom(Vec3 eyes, const std::vector<Vec3>& aims, const Collider& thing, float reach) {
    const PlayerInteraction& interaction = *PlayerInteraction::instance;
    const float steepest = glm::sin(glm::radians(SimpleSmoothMouseLook::pitchLimit));
    int met = 0;
    for (const Vec3 aim : aims) {
        const Vec3 way = aim - eyes;
        const float length = glm::length(way);
        if (length > reach - slack || std::abs(way.y) > steepest * length) continue;
        const Vec3 side = Normalized(glm::cross(Axis::up, way)) * sway;
        const auto meets = [&](Vec3 from) {
            const auto hit = interaction.Aim(from, aim - from, reach);
            return hit && hit->collider.get() == &thing;
        };
        if (meets(eyes) && meets(eyes + side) && meets(eyes - side) && ++met == 2) return true;
    }
    return false;
}

/// The ground that a body stands on at a spot of the mesh, which only follows it to within a few centimetres, and
/// over a ledge that the body cannot climb runs a slope that is not there.
std::optional<Vec3> GroundAt(Vec3 spot) {
    const Vec3 above = spot + Axis::up * Walking::stepHeight;
    const auto hit = Physics::Raycast(above, -Axis::up, 2 * Walking::stepHeight, BodyLayers(), Triggers::Ignore,
                                      [](const Collider& collider) { return collider.isFixed(); });
    return hit ? std::optional(hit->point) : std::nullopt;
}

/// Whether the body can walk the mesh's way to the spot, which may go up a slope where there is a ledge, and which
/// the enemy may take through a one-way door from the side that the child cannot open it from.
bool CanWalkTo(NavMesh& mesh, Vec3 from, Vec3 spot, const std::vector<Ref<OneDirectionDoor>>& oneWayDoors) {
    constexpr float arrival = 0.2f;
    const NavPath path = mesh.FindPath(from, spot);
    return path.found() && glm::distance(path.end(), spot) < arrival && path.Climbable(BodyLayers()) &&
           !GoesAgainstOneWayDoor(path, oneWayDoors);
}

}  // namespace

bool CanBeTakenAgain(const Collider& thing) {
    NavMesh* mesh = NavMesh::Current();
    const PlayerController* player = PlayerController::instance.get();
    if (!mesh || !player || !PlayerInteraction::instance) return true;

    // Someone hidden in a wardrobe or driving is off the walkable area; they came in where they arrived.
    const Vec3 playerFeet = player->feetPosition->position();
    const Vec3 from = mesh->NearestPoint(playerFeet) ? playerFeet : player->arrivalPoint();
    if (!mesh->NearestPoint(from)) return true;

    const std::vector<Vec3> aims = AimPoints(thing);
    Vec3 middle{0};
    for (const Vec3 aim : aims) middle += aim / float(aims.size());
    const float reach = PlayerInteraction::instance->interactionDistance;
    const float standing = player->EyeHeight(true), crouching = player->EyeHeight(false);

    const std::vector<Ref<OneDirectionDoor>> oneWayDoors = Scenes::FindAll<OneDirectionDoor>();
    std::vector<NavMesh::Spot> spots = mesh->SpotsNear(from, middle, reach, standing + reach, spotSpacing);
    std::ranges::sort(spots, {}, [&](const NavMesh::Spot& spot) { return glm::length(Flat(spot.point - middle)); });
    // A ledge that the body cannot climb holds many spots, which need no way there looked for once one of them has.
    constexpr int mostUnwalkable = 24;
    constexpr float ledgeSpan = 0.6f;
    std::vector<Vec3> unwalkable;
    const auto onKnownLedge = [&](Vec3 point) {
        return std::ranges::any_of(unwalkable, [&](Vec3 other) {
            return glm::length(Flat(point - other)) < ledgeSpan && std::abs(point.y - other.y) < 0.1f;
        });
    };
    for (const NavMesh::Spot& spot : spots) {
        if (onKnownLedge(spot.point)) continue;
        const std::optional<Vec3> feet = GroundAt(spot.point);
        if (!feet) continue;
        for (const float eyes : {standing, crouching}) {
            if (spot.crawl && eyes == standing) continue;
            const Vec3 eyePoint = *feet + Axis::up * eyes;
            if (!ReachesFrom(eyePoint, aims, thing, reach) || !BodyFits(*feet, eyes, thing)) continue;
            if (CanWalkTo(*mesh, from, spot.point, oneWayDoors)) return true;
            unwalkable.push_back(spot.point);
            if (std::ssize(unwalkable) == mostUnwalkable) return false;
            break;
        }
    }
    return false;
}

}  // namespace Game
