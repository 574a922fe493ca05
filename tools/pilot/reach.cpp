#include "pilot/reach.h"

#include <chrono>
#include <deque>
#include <map>
#include <set>

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/game_play_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/player_scene_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/world/machines.h"
#include "game/world/use_animation_action.h"
#include "game/world/van.h"
#include "pilot/stage.h"
#include "pilot/survey.h"

namespace Pilot {
namespace {

constexpr GameScene playableMaps[] = {GameScene::BARRIO, GameScene::CASETA, GameScene::CAFETERIA, GameScene::ALMACEN,
                                      GameScene::PARQUE};

constexpr float spotSpacing = 1;
/// For the verdict on a resting place: the spots near it, closer together.
constexpr float fineSpacing = 0.2f;
/// Items in flight at the same time are kept this far apart, so that neither's rays or sweeps meet the other.
constexpr float flightSeparation = 6;
/// Long enough for it to lie still, and then for the game to have sent it back if it means to.
constexpr float restSeconds = 2.5f;
constexpr float mostSecondsInFlight = 20;
constexpr int throwsPerSpot = 17;
/// The low throw is aimed at the floor this far ahead; the high one this far above the horizon.
constexpr float lowThrowMetres = 3;
constexpr float highThrowDegrees = 40;
constexpr float dropDegrees = 88;
/// How far ahead in an item's list of throws one is sought that keeps clear of those in flight.
constexpr int lookAhead = 48;

LayerMask Solid() {
    return LayerMask::Of({"Default", "Interactable", "Barrier"});
}

bool IsCarriedThing(const SceneObject& object) {
    return object.Get<PuzleItemBehaviour>() != nullptr;
}

/// What the interaction ray stops at: anything solid, and a trigger only while it offers something. Other carried
/// things are let by, since in play a single one lies about at a time.
bool StopsTheRay(const Collider& collider, const SceneObject& thing) {
    const SceneObject& object = collider.object();
    if (&object != &thing && IsCarriedThing(object)) return false;
    if (!collider.isTrigger()) return true;
    const auto* item = object.Get<InteractableItem>();
    return item && item->interactionAvailable;
}

/// Any ray that meets the thing may be the player's: aim at the middles of its shapes, towards their faces, and
/// towards their corners, which a flat thing on an edge may show alone.
std::vector<Vec3> AimsAt(const SceneObject& thing) {
    constexpr float cornerShare = 0.45f;
    std::vector<Vec3> aims = AimPoints(thing);
    for (const Ref<Collider>& collider : thing.GetAll<Collider>()) {
        if (!collider->enabled()) continue;
        for (const Shape& shape : collider->shapes()) {
            for (const float x : {-1.0f, 1.0f}) {
                for (const float y : {-1.0f, 1.0f}) {
                    for (const float z : {-1.0f, 1.0f}) {
                        const Vec3 corner = shape.center + shape.rotation * (Vec3(x, y, z) * shape.size * cornerShare);
                        aims.push_back(thing.transform().ToWorld(corner));
                    }
                }
            }
        }
    }
    return aims;
}

bool BodyFits(Vec3 feet, float radius, float height) {
    constexpr float lift = 0.06f, slack = 0.03f;
    const float width = 2 * (radius - slack);
    const Shape body{.kind = Shape::Kind::Cylinder,
                     .center = feet + Axis::up * ((lift + height) / 2),
                     .size = {width, height - lift, width}};
    return std::ranges::none_of(Physics::Overlap(body, Solid()),
                                [](const Ref<Collider>& collider) { return !IsCarriedThing(collider->object()); });
}

struct ThrowKind {
    float yaw;
    float pitch;
    std::string_view name;
};

ThrowKind KindOf(int index, const Body& body) {
    if (index == throwsPerSpot - 1) return {0, dropDegrees, "dropped"};
    const float yaw = 45.0f * static_cast<float>(index % 8);
    if (index < 8) return {yaw, glm::degrees(std::atan2(body.standingEyes, lowThrowMetres)), "thrown low"};
    return {yaw, -highThrowDegrees, "thrown high"};
}

struct Throw {
    int spot = 0;
    int kind = 0;
};

struct Tally {
    int throws = 0;
    int outOfReach = 0;
};

/// One carried thing and the throws it has yet to make.
struct Flight {
    Ref<PuzleItemBehaviour> item;
    std::deque<Throw> queue;
    std::optional<Throw> current;
    float seconds = 0;
    float stillSeconds = 0;
    /// The fastest it has gone, which tells a thing that rolls on from one that the physics flung.
    float topSpeed = 0;
    Vec3 last{0};
};

/// Where the child comes into the map, at its start and out of the van, and both ends of whatever it climbs, jumps or
/// crawls through, since each of those is open to it at some time of a run; a ladder where it is dragged to.
std::vector<Vec3> Starts() {
    std::vector<Vec3> doors;
    const auto add = [&](const Ref<Transform>& place) {
        if (place) doors.push_back(place->position());
    };
    add(PlayerSceneController::instance->startPosition);
    if (const Ref<SceneObject> van = GamePlayController::instance->van_gameplay)
        add(van->Require<VanSceneBehaviour>().playerStartPosition);
    for (const Ref<JumpAction>& jump : Scenes::FindAll<JumpAction>(Search::All)) {
        add(jump->p1);
        add(jump->p2);
    }
    for (const Ref<UseAnimationAction>& action : Scenes::FindAll<UseAnimationAction>(Search::All)) {
        for (const AnimationActionData* way : {&action->forwardAnimation, &action->reverseAnimation}) {
            add(way->startPoint);
            add(way->endPoint);
        }
    }
    for (const Ref<NavLink>& link : Scenes::FindAll<NavLink>(Search::All)) {
        Vec3 moved{0};
        for (const Ref<MoveStairsAction>& stairs : Scenes::FindAll<MoveStairsAction>(Search::All)) {
            const SceneObject* ladder = stairs->ladder.get();
            if (ladder && stairs->finalPosition && (&link->object() == ladder || link->object().IsBelow(*ladder)))
                moved = stairs->finalPosition->position() - stairs->transform().position();
        }
        doors.insert(doors.end(), {link->startPoint() + moved, link->endPoint() + moved});
    }
    std::vector<Vec3> starts{Feet()};
    for (const Vec3 door : doors) {
        const auto ground = Physics::Raycast(door + Axis::up * 0.5f, -Axis::up, 3, Solid());
        const auto onMesh = ground ? NavMesh::Current()->NearestPoint(ground->point, 1) : std::nullopt;
        if (onMesh) starts.push_back(*onMesh);
    }
    return starts;
}

class Thrower {
public:
    Thrower(Session& session, const ReachSettings& settings)
        : session_(session), settings_(settings), body_(reach_.body()), map_(Scenes::Current().name) {}

    Tally Run();

private:
    void FindSpots();
    void PlanThrows();
    bool Launch(Flight& flight);
    void Follow(Flight& flight);
    void Judge(Flight& flight);

    Session& session_;
    const ReachSettings& settings_;
    Reachability reach_;
    const Body& body_;
    const std::string map_;
    const std::vector<StandingSpot>& spots_ = reach_.spots();
    std::vector<Flight> flights_;
    Tally tally_;
};

void Thrower::FindSpots() {
    reach_.FindSpots();
    if (spots_.empty()) throw Stuck("found nowhere to stand in " + map_);
}

void Thrower::PlanThrows() {
    for (const Ref<PuzleItemBehaviour>& item : InteractableItemsManager::instance->puzleItemInstances) {
        if (settings_.items.empty() || std::ranges::find(settings_.items, item->itemName) != settings_.items.end())
            flights_.push_back({item});
    }
    if (flights_.empty()) throw Stuck("no such carried thing");
    // They fly through each other, so that several can be in the air at once.
    for (std::size_t a = 0; a < flights_.size(); ++a) {
        for (std::size_t b = a + 1; b < flights_.size(); ++b) {
            for (const Ref<Collider>& one : flights_[a].item->object().GetAll<Collider>()) {
                for (const Ref<Collider>& other : flights_[b].item->object().GetAll<Collider>())
                    Physics::IgnoreCollision(*one, *other);
            }
        }
    }

    const int spots = static_cast<int>(spots_.size()), items = static_cast<int>(flights_.size());
    if (settings_.sample > 0) {
        // Spots spread over the whole list, each with every kind of throw and the items in turn.
        const int chosen = std::min(settings_.sample, spots);
        for (int i = 0; i < chosen; ++i) {
            for (int kind = 0; kind < throwsPerSpot; ++kind) {
                flights_[(i * throwsPerSpot + kind) % items].queue.push_back({i * spots / chosen, kind});
            }
        }
        return;
    }
    // Each item starts elsewhere in the map, so that they can fly together.
    for (int i = 0; i < items; ++i) {
        for (int step = 0; step < spots; ++step) {
            const int spot = (step + i * spots / items) % spots;
            if (spot % settings_.parts != settings_.part - 1) continue;
            for (int kind = 0; kind < throwsPerSpot; ++kind) flights_[i].queue.push_back({spot, kind});
        }
    }
}

bool Thrower::Launch(Flight& flight) {
    const auto clear = [&](const Throw& next) {
        const Vec3 from = spots_[next.spot].feet;
        return std::ranges::all_of(flights_, [&](const Flight& other) {
            return !other.current || (glm::distance(from, other.item->transform().position()) > flightSeparation &&
                                      glm::distance(from, spots_[other.current->spot].feet) > flightSeparation);
        });
    };
    const auto end = flight.queue.begin() + std::min<std::ptrdiff_t>(lookAhead, std::ssize(flight.queue));
    const auto next = std::find_if(flight.queue.begin(), end, clear);
    if (next == end) return false;
    flight.current = *next;
    flight.queue.erase(next);
    flight.seconds = flight.stillSeconds = flight.topSpeed = 0;

    const StandingSpot& spot = spots_[flight.current->spot];
    const ThrowKind kind = KindOf(flight.current->kind, body_);
    PlayerController& player = *PlayerController::instance;
    if (player.standup != spot.standing) player.UpdateStandUp(spot.standing);
    player.PlaceAt(spot.feet);
    player.transform().SetEuler({0, kind.yaw, 0});
    SimpleSmoothMouseLook& look = *SimpleSmoothMouseLook::instance;
    look.desiredY = kind.pitch;
    look.Initialize();
    // What the throw is aimed at, as the ray would have found it in the frame before.
    PlayerInteraction::instance->CheckInteraction();

    PuzleItemBehaviour& item = *flight.item;
    if (item.data->insideVan) item.OnRemoveFromVan();
    player.SetPuzleItemNameInHand(item.itemName);
    // As taking it would: what the game sends back goes to where it was taken.
    item.data->isDirty = true;
    GamePlayController::instance->OnClickDrop();
    flight.last = item.transform().position();
    return true;
}

void Thrower::Follow(Flight& flight) {
    const PuzleItemBehaviour& item = *flight.item;
    const Vec3 now = item.transform().position();
    const RigidBody* body = item.object().Get<RigidBody>();
    const bool still = glm::distance(now, flight.last) < 0.003f && (!body || glm::length(body->velocity()) < 0.1f);
    flight.last = now;
    if (body) flight.topSpeed = std::max(flight.topSpeed, glm::length(body->velocity()));
    flight.seconds += session_.frameSeconds();
    flight.stillSeconds = still ? flight.stillSeconds + session_.frameSeconds() : 0;
    if (flight.stillSeconds >= restSeconds || flight.seconds >= mostSecondsInFlight || !item.object().active())
        Judge(flight);
}

void Thrower::Judge(Flight& flight) {
    const PuzleItemBehaviour& item = *flight.item;
    const Throw done = *std::exchange(flight.current, std::nullopt);
    // A long run says how far it has got.
    if (++tally_.throws % 20000 == 0) fmt::print("{}: {} throws so far\n", map_, tally_.throws);
    // What lies in the van travels with it; what the game put away is no longer lying anywhere.
    const Vec3 from = spots_[done.spot].feet;
    if (item.data->insideVan || !item.object().active() || reach_.InReach(item.object(), from)) return;
    ++tally_.outOfReach;
    const ThrowKind kind = KindOf(done.kind, body_);
    fmt::print(
        "out of reach: {} {} at ({:.2f}, {:.2f}, {:.2f}), {} {}from ({:.2f}, {:.2f}, {:.2f}){}\n", map_,
        NameOf(item.itemName), item.transform().position().x, item.transform().position().y,
        item.transform().position().z, kind.name,
        done.kind == throwsPerSpot - 1 ? "" : fmt::format("at {:.0f} degrees ", kind.yaw), from.x, from.y, from.z,
        flight.seconds >= mostSecondsInFlight ? fmt::format(", still moving, at up to {:.0f} m/s", flight.topSpeed)
                                              : "");
}

Tally Thrower::Run() {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    FindSpots();
    const auto spotsFound = Clock::now();
    PlanThrows();
    const auto busy = [&] {
        return std::ranges::any_of(flights_, [](const Flight& f) { return f.current || !f.queue.empty(); });
    };
    while (busy()) {
        for (Flight& flight : flights_) {
            if (!flight.current && !flight.queue.empty()) Launch(flight);
        }
        session_.Step();
        for (Flight& flight : flights_) {
            if (flight.current) Follow(flight);
        }
    }
    fmt::print("{}: {} spots found in {:.0f} s, {} throws in {:.0f} s, {} out of reach\n", map_, spots_.size(),
               std::chrono::duration<double>(spotsFound - began).count(), tally_.throws,
               std::chrono::duration<double>(Clock::now() - spotsFound).count(), tally_.outOfReach);
    return tally_;
}

}  // namespace

Reachability::Reachability() : body_(PlayerBody()), starts_(Starts()) {}

void Reachability::FindSpots() {
    for (const Vec3 point : EdgePoints(NavMesh::Current()->Triangles(), fineSpacing / 2))
        edges_[{static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.z))}].push_back(point);
    for (const Vec3 place : SpotsOfMesh(spotSpacing)) {
        if (const auto spot = StandAt(place, body_); spot && Reached(spot->feet)) spots_.push_back(*spot);
    }
}

/// On foot or over what the child can climb; by cells, since that is slow. The walkable area leaves out some nooks
/// that the body gets into, such as one behind a narrow gap, and a spot found at the mouth of one may yet lead on.
bool Reachability::Reached(Vec3 feet, std::optional<Vec3> from) {
    const auto cell =
        std::tuple{static_cast<int>(std::floor(feet.x / fineSpacing)), static_cast<int>(std::floor(feet.y / 0.5f)),
                   static_cast<int>(std::floor(feet.z / fineSpacing))};
    auto known = reached_.find(cell);
    if (known == reached_.end()) {
        const bool reached = std::ranges::any_of(starts_, [&](Vec3 start) { return FindWay(start, feet).has_value(); });
        known = reached_.emplace(cell, reached).first;
    }
    if (!known->second && from && FindWay(*from, feet)) known->second = true;
    return known->second;
}

bool Reachability::InReach(const SceneObject& thing, std::optional<Vec3> thrownFrom) {
    const Vec3 at = thing.transform().position();
    const auto near = [&](Vec3 feet) {
        return FlatDistance(feet, at) < body_.reach + 0.3f && at.y - feet.y < body_.standingEyes + body_.reach &&
               feet.y - at.y < body_.reach;
    };
    for (const StandingSpot& spot : spots_) {
        if (near(spot.feet) && ReachesFrom(spot, thing, body_)) return true;
    }
    // None of the spots reaches it: try every place near it where a child could stand, over the mesh and along its
    // edges, where a body stands closest to what bounds it.
    const float radius = body_.reach + 0.2f;
    const auto reachesFrom = [&](Vec3 place) {
        const auto spot = StandAt(place, body_);
        return spot && ReachesFrom(*spot, thing, body_) && Reached(spot->feet, thrownFrom);
    };
    for (int x = static_cast<int>(std::floor(at.x - radius)); x <= static_cast<int>(std::floor(at.x + radius)); ++x) {
        for (int z = static_cast<int>(std::floor(at.z - radius)); z <= static_cast<int>(std::floor(at.z + radius));
             ++z) {
            const auto cell = edges_.find({x, z});
            if (cell == edges_.end()) continue;
            for (const Vec3 point : cell->second) {
                if (near(point) && reachesFrom(point)) return true;
            }
        }
    }
    std::set<std::tuple<int, int, int>> tried;
    for (float x = -radius; x <= radius; x += fineSpacing) {
        for (float z = -radius; z <= radius; z += fineSpacing) {
            if (x * x + z * z > radius * radius) continue;
            for (float below = -body_.reach; below <= body_.standingEyes + body_.reach; below += 0.4f) {
                const auto place = NavMesh::Current()->NearestPoint(at + Vec3(x, -below, z), 0.3f);
                if (!place || !near(*place)) continue;
                const auto cell = std::tuple{static_cast<int>(std::round(place->x / 0.05f)),
                                             static_cast<int>(std::round(place->y / 0.05f)),
                                             static_cast<int>(std::round(place->z / 0.05f))};
                if (tried.insert(cell).second && reachesFrom(*place)) return true;
            }
        }
    }
    return false;
}

Body PlayerBody() {
    PlayerController& player = *PlayerController::instance;
    const float scale = player.transform().scale().y;
    const auto eyes = [&](bool standing) {
        player.UpdateStandUp(standing);
        return player.eyes->position().y - player.controller->feet().y;
    };
    Body body{.radius = player.controller->radius() * player.transform().scale().x,
              .standingHeight = player.height_standup * scale,
              .crouchedHeight = player.height_crawl * scale,
              .crouchedEyes = eyes(false),
              .reach = PlayerInteraction::instance->interactionDistance};
    body.standingEyes = eyes(true);
    return body;
}

std::optional<StandingSpot> StandAt(Vec3 onMesh, const Body& body) {
    constexpr float above = 0.5f;
    const auto ground = Physics::Raycast(onMesh + Axis::up * above, -Axis::up, 2 * above, Solid());
    if (!ground) return std::nullopt;
    const Vec3 feet = ground->point;
    if (BodyFits(feet, body.radius, body.standingHeight)) return StandingSpot{feet, true};
    if (BodyFits(feet, body.radius, body.crouchedHeight)) return StandingSpot{feet, false};
    return std::nullopt;
}

std::vector<Vec3> SpotsOfMesh(float spacing) {
    const std::vector<NavMesh::Triangle> triangles = NavMesh::Current()->Triangles();
    const auto cellOf = [&](Vec3 point) {
        return std::tuple{static_cast<int>(std::floor(point.x / spacing)), static_cast<int>(std::floor(point.y)),
                          static_cast<int>(std::floor(point.z / spacing))};
    };
    std::map<std::tuple<int, int, int>, Vec3> grid;
    // Points of a grid that lie on the mesh, and the middle of any triangle that no point of it falls on.
    for (const NavMesh::Triangle& triangle : triangles) {
        const auto [a, b, c] = triangle.corners;
        const Vec2 p = {a.x, a.z}, u = Vec2(b.x, b.z) - p, v = Vec2(c.x, c.z) - p;
        const float area = u.x * v.y - u.y * v.x;
        if (std::abs(area) < 1e-6f) continue;
        const Vec3 low = glm::min(a, glm::min(b, c)), high = glm::max(a, glm::max(b, c));
        for (float x = std::ceil(low.x / spacing) * spacing; x <= high.x; x += spacing) {
            for (float z = std::ceil(low.z / spacing) * spacing; z <= high.z; z += spacing) {
                const Vec2 w = Vec2(x, z) - p;
                const float s = (w.x * v.y - w.y * v.x) / area, t = (u.x * w.y - u.y * w.x) / area;
                if (s < 0 || t < 0 || s + t > 1) continue;
                const Vec3 point = a + (b - a) * s + (c - a) * t;
                grid.try_emplace(cellOf(point), point);
            }
        }
    }
    for (const NavMesh::Triangle& triangle : triangles) {
        const Vec3 middle = (triangle.corners[0] + triangle.corners[1] + triangle.corners[2]) / 3.0f;
        grid.try_emplace(cellOf(middle), middle);
    }
    std::vector<Vec3> spots;
    for (const auto& [cell, point] : grid) spots.push_back(point);

    const std::vector<Vec3> edges = EdgePoints(triangles, spacing);
    spots.insert(spots.end(), edges.begin(), edges.end());
    return spots;
}

std::vector<Vec3> EdgePoints(const std::vector<NavMesh::Triangle>& triangles, float spacing) {
    // An edge that belongs to a single triangle bounds the mesh: a wall, a shelf or a sack stands beyond it.
    const auto keyOf = [](Vec3 point) {
        return std::tuple{std::lround(point.x * 100), std::lround(point.y * 100), std::lround(point.z * 100)};
    };
    std::map<std::pair<decltype(keyOf(Vec3())), decltype(keyOf(Vec3()))>, int> edges;
    // By value: std::minmax would hand back references to the keys, which are temporaries.
    const auto edgeOf = [&](Vec3 one, Vec3 other) {
        const auto a = keyOf(one), b = keyOf(other);
        return a < b ? std::pair(a, b) : std::pair(b, a);
    };
    for (const NavMesh::Triangle& triangle : triangles) {
        for (int i = 0; i < 3; ++i) ++edges[edgeOf(triangle.corners[i], triangle.corners[(i + 1) % 3])];
    }
    std::vector<Vec3> points;
    for (const NavMesh::Triangle& triangle : triangles) {
        const Vec3 middle = (triangle.corners[0] + triangle.corners[1] + triangle.corners[2]) / 3.0f;
        for (int i = 0; i < 3; ++i) {
            const Vec3 from = triangle.corners[i], to = triangle.corners[(i + 1) % 3];
            if (edges[edgeOf(from, to)] != 1) continue;
            const int pieces = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / spacing)));
            for (int piece = 0; piece < pieces; ++piece) {
                const Vec3 point = glm::mix(from, to, (piece + 0.5f) / static_cast<float>(pieces));
                // Just inside the mesh.
                points.push_back(point + Normalized(middle - point) * 0.05f);
            }
        }
    }
    return points;
}

bool ReachesFrom(const StandingSpot& spot, const SceneObject& thing, const Body& body) {
    const PlayerInteraction& ray = *PlayerInteraction::instance;
    const std::vector<Vec3> aims = AimsAt(thing);
    for (const bool standing : {true, false}) {
        if (standing && !spot.standing) continue;
        const Vec3 eyes = spot.feet + Axis::up * (standing ? body.standingEyes : body.crouchedEyes);
        for (const Vec3 aim : aims) {
            // The ray meets the collider before it gets to the point within it.
            if (glm::distance(eyes, aim) > body.reach + 0.3f) continue;
            const auto hit =
                Physics::Raycast(eyes, aim - eyes, ray.interactionDistance, ray.interactionLayers, Triggers::Include,
                                 [&](const Collider& collider) { return StopsTheRay(collider, thing); });
            if (hit && hit->distance < body.reach &&
                hit->collider->object().Get<InteractableItem>() == thing.Get<InteractableItem>())
                return true;
        }
    }
    return false;
}

ReachReport Reach(Installation& game, Session& session, const ReachSettings& settings) {
    const auto began = std::chrono::steady_clock::now();
    StageMenu(game, session);
    Tally all;
    std::vector<std::string> maps;
    for (const GameScene map : playableMaps) {
        if (settings.only && *settings.only != map) continue;
        StageMap(session, map);
        SkipArrival(session);
        const Tally tally = Thrower(session, settings).Run();
        all.throws += tally.throws;
        all.outOfReach += tally.outOfReach;
        maps.push_back(
            fmt::format(R"("{}": {{"throws": {}, "outOfReach": {}}})", NameOf(map), tally.throws, tally.outOfReach));
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
    return {all.outOfReach == 0, fmt::format(R"("throws": {}, "outOfReach": {}, "wallSeconds": {:.0f}, "maps": {{{}}})",
                                             all.throws, all.outOfReach, wall.count(), fmt::join(maps, ", "))};
}

}  // namespace Pilot
