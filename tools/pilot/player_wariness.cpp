#include "engine/physics/physics.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/use_animation_action.h"
#include "pilot/player.h"

namespace Pilot {
namespace {

/// Near enough for him to turn and lunge before the player is away.
constexpr float closeMetres = 3.5f;
/// With a clear line to the player from here, he is only a turn from giving chase.
constexpr float exposedMetres = 7;
/// Beyond his sight, whatever he faces.
constexpr float clearMetres = 11;
/// How far the other side of a window or fence has to be from him before the player climbs over.
constexpr float landingMetres = 8;
constexpr float longestEvasion = 60;
constexpr float longestHide = 45;
/// Nearer than this he would hear or glimpse the player slip in.
constexpr float hidingMetres = 5;
constexpr float longestWaitToCross = 60;
constexpr float eyeHeight = 1.2f;
constexpr float veskEyeHeight = 1.6f;
/// How long the fair pilot keeps a trace of him in mind, when nothing new is seen or heard.
constexpr double memorySeconds = 30;

/// Vesk, when he is awake in this map and could catch the player at all.
VeskBehaviour* Hunter() {
    const Ref<VeskBehaviour> vesk = VeskBehaviour::instance;
    if (!vesk || !vesk->object().active() || vesk->ghost) return nullptr;
    using enum VeskState;
    if (vesk->state == DEAD || vesk->state == HIT || vesk->state == SLEEP || vesk->state == ATTACK) return nullptr;
    return vesk.get();
}

/// A zone that is closed to him hides the player from him.
bool PlayerOutOfBounds() {
    const Ref<WayPointsZoneBehaviour> zone = PlayerController::instance->currentZone;
    return zone && !zone->IsAccesible();
}

float DistanceTo(const Glimpse& vesk) {
    return glm::distance(vesk.feet, Feet());
}

bool Threatens(const Glimpse& vesk) {
    // An older trace is a reason to keep away from where it was, not to run.
    constexpr double freshSeconds = 1;
    if (PlayerOutOfBounds()) return false;
    const float metres = DistanceTo(vesk);
    return vesk.chasing ||
           (vesk.age < freshSeconds && (metres < closeMetres || (metres < exposedMetres && vesk.seesPlayer)));
}

bool LeftBehind(const Glimpse& vesk) {
    // Out of sight and earshot this long, he has gone his way.
    constexpr double lostSeconds = 6;
    if (PlayerOutOfBounds()) return true;
    const float metres = DistanceTo(vesk);
    return !vesk.chasing &&
           (metres > clearMetres || (metres > exposedMetres && !vesk.seesPlayer) || vesk.age > lostSeconds);
}

bool InSightOf(const Glimpse& vesk, Vec3 place) {
    const Vec3 eyes = vesk.feet + Axis::up * veskEyeHeight;
    const Vec3 target = place + Axis::up * eyeHeight;
    const float length = glm::distance(eyes, target);
    return length <= clearMetres && !Physics::Raycast(eyes, target - eyes, length, OpaqueLayers());
}

/// A way may start near him, but must not take the player nearer than this.
float MustKeep(const Glimpse& vesk) {
    return std::min(DistanceTo(vesk), closeMetres) - 0.3f;
}

/// How near the way comes to him, along its legs.
float Clearance(const NavPath& path, Vec3 from) {
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i - 1].position, b = path.corners[i].position;
        const Vec3 leg = b - a;
        const float along = glm::clamp(glm::dot(from - a, leg) / std::max(glm::dot(leg, leg), 1e-4f), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::distance(from, a + leg * along));
    }
    return nearest;
}

/// Somewhere to run to: away from him, by a way that does not pass him, and best out of his sight.
std::optional<Vec3> RefugeFrom(const Glimpse& vesk) {
    const Vec3 him = vesk.feet;
    const float mustKeep = MustKeep(vesk);
    std::vector<Vec3> candidates = PlacesAround(Feet(), {5, 9, 14}, {1, 2.5f});
    for (const Ref<WaypointBehaviour>& waypoint : Scenes::FindAll<WaypointBehaviour>())
        candidates.push_back(waypoint->transform().position());

    std::optional<Vec3> best;
    float bestWorth = -std::numeric_limits<float>::max();
    for (const Vec3 place : candidates) {
        // On foot only: there is no time for climbing.
        const NavPath path = NavMesh::Current()->FindPath(Feet(), place, {.links = false});
        if (!path.found() || path.corners.size() < 2 || FlatDistance(path.end(), place) > arrivalSlack) continue;
        const float kept = Clearance(path, him);
        if (kept < mustKeep) continue;
        const float worth = std::min(glm::distance(place, him), 16.0f) + std::min(kept, 4.0f) +
                            (InSightOf(vesk, place) ? 0 : 6) - 0.25f * path.Length();
        if (worth > bestWorth) std::tie(best, bestWorth) = std::pair(place, worth);
    }
    return best;
}

/// A hiding place near enough to slip into by a way that does not pass him, where he could not have seen the player
/// go in from where he was last noticed.
const HiddingPlaceBehaviour* HidingPlaceFrom(const Glimpse& vesk) {
    constexpr float farthestHide = 9;
    const float mustKeep = MustKeep(vesk);
    const HiddingPlaceBehaviour* best = nullptr;
    float shortest = farthestHide;
    for (const Ref<HiddingPlaceBehaviour>& place : Scenes::FindAll<HiddingPlaceBehaviour>()) {
        if (!place->enemiePositionToDiscover) continue;
        const Vec3 door = place->enemiePositionToDiscover->position();
        const NavPath path = NavMesh::Current()->FindPath(Feet(), door, {.links = false});
        if (!path.found() || FlatDistance(path.end(), door) > 1 || path.Length() >= shortest) continue;
        if (Clearance(path, vesk.feet) < mustKeep || InSightOf(vesk, door)) continue;
        std::tie(best, shortest) = std::pair(place.get(), path.Length());
    }
    return best;
}

/// The far side of a window, fence or rope, for one that the player is about to use.
std::optional<Vec3> FarSideOf(const InteractableItem& item) {
    std::vector<Vec3> ends;
    if (const auto* jump = dynamic_cast<const JumpAction*>(&item)) {
        for (const auto& end : {jump->p1, jump->p2})
            if (end) ends.push_back(end->position());
    } else if (const auto* climb = dynamic_cast<const UseAnimationAction*>(&item)) {
        for (const auto* way : {&climb->forwardAnimation, &climb->reverseAnimation}) {
            for (const auto& end : {way->startPoint, way->endPoint})
                if (end) ends.push_back(end->position());
        }
    }
    if (ends.empty()) return std::nullopt;
    return *std::ranges::max_element(ends, {}, [](Vec3 end) { return FlatDistance(end, Feet()); });
}

}  // namespace

void Player::Watch() {
    if (!wary || evading_ || !InControl()) return;
    const PlayerController& body = *PlayerController::instance;
    if (body.isHidden || body.onLadder || body.onCar || body.jumping) return;
    const std::optional<Glimpse> vesk = Glance();
    if (!vesk || !Threatens(*vesk)) return;

    evading_ = true;
    const double began = Time::Now();
    try {
        Evade();
    } catch (...) {
        evading_ = false;
        throw;
    }
    evading_ = false;
    ++evasions_;
    evadedSeconds_ += Time::Now() - began;
}

void Player::Evade() {
    std::optional<Glimpse> vesk = Glance();
    if (!vesk) return;
    session.Say(fmt::format("keep away from Vesk, {} at {:.1f} m", fair ? "as last noticed" : NameOf(Hunter()->state),
                            DistanceTo(*vesk)));
    Crouch(false);
    const double giveUp = Time::Now() + longestEvasion;
    for (bool first = true; Time::Now() < giveUp; first = false) {
        // Each round takes a frame at least, however it goes.
        if (!first) Step();
        vesk = Glance();
        if (!vesk || LeftBehind(*vesk)) break;
        // Out of his sight, a person slips into a hiding place rather than run on.
        if (fair && !vesk->seesPlayer && DistanceTo(*vesk) > hidingMetres) {
            if (const HiddingPlaceBehaviour* place = HidingPlaceFrom(*vesk)) {
                if (SitTight(*place, vesk->feet)) continue;
            }
        }
        const std::optional<Vec3> refuge = RefugeFrom(*vesk);
        try {
            if (refuge) {
                WalkTo(*refuge, [this] {
                    const std::optional<Glimpse> hunter = Glance();
                    return !hunter || LeftBehind(*hunter);
                });
            }
        } catch (const Caught&) {
            throw;
        } catch (const Stuck&) {
            // Cornered, or the refuge has gone: look again in a moment.
        }
        hands.Move({0, 0});
        // Eyes, not the world, tell the fair pilot whether he comes on, so it faces where he was.
        if (fair && refuge) LookAt(vesk->feet + Axis::up * veskEyeHeight);
        // Standing still where he has lost sight of the player, until he gives up or comes on.
        Passes(
            [this] {
                const std::optional<Glimpse> hunter = Glance();
                return !hunter || LeftBehind(*hunter) || Threatens(*hunter);
            },
            refuge ? 4.0f : 0.5f);
    }
    hands.Move({0, 0});
}

bool Player::SitTight(const HiddingPlaceBehaviour& place, Vec3 lastNoticed) {
    session.Say("hide in " + place.object().Path());
    try {
        const Vec3 door = place.enemiePositionToDiscover->position();
        WalkTo(NavMesh::Current()->NearestPoint(door).value_or(door),
               [&] { return Hands::Offered(Action::hide) && FlatDistance(Feet(), door) < 2; });
        // He sees all round more than the player does: a look back first, for him watching it go in.
        LookAt(lastNoticed + Axis::up * veskEyeHeight);
        Step();
        if (perception_.inView()) return false;
        Hide(place.object());
        Until("hiding", [] { return PlayerController::instance->isHidden; }, 2);
    } catch (const Caught&) {
        throw;
    } catch (const Stuck&) {
        return false;
    }
    // Until nothing of him has been noticed near for a while, and the chase music has stopped.
    Passes(
        [this] {
            const std::optional<Glimpse> vesk = Glance();
            return !vesk || (!vesk->chasing && (vesk->age > 8 || DistanceTo(*vesk) > clearMetres));
        },
        longestHide);
    Unhide();
    return true;
}

void Player::LookBeforeCrossing(const InteractableItem& crossing) {
    const std::optional<Vec3> landing = FarSideOf(crossing);
    if (!wary || !landing) return;
    const auto clear = [&] {
        const std::optional<Glimpse> vesk = Glance();
        if (!vesk) return true;
        return glm::distance(vesk->feet, *landing) > landingMetres &&
               (!vesk->heading || glm::distance(*vesk->heading, *landing) > landingMetres);
    };
    // A look over first, and back at the crossing, which the press needs in the middle of the view.
    const Vec3 crossingAt = Eyes() + PlayerController::instance->mainCam->forward() * 2.0f;
    if (fair) LookAt(*landing + Axis::up * eyeHeight);
    if (!clear()) {
        session.Say("wait for Vesk to leave the far side of " + crossing.DebugName());
        hands.Move({0, 0});
        Passes(clear, longestWaitToCross);
    }
    if (fair) LookAt(crossingAt);
}

std::optional<Glimpse> Player::Glance() const {
    if (!fair) {
        const VeskBehaviour* vesk = Hunter();
        if (!vesk) return std::nullopt;
        return Glimpse{vesk->feetPosition(), vesk->state == VeskState::FOLLOWING_PLAYER, vesk->CanSeePlayer(), 0,
                       vesk->destination()};
    }
    // The player knows the mode it chose, in which he cannot see it.
    if (GameManager::instance->selectedGameMode == GameMode::GHOST || perception_.resting()) return std::nullopt;
    const std::optional<Trace>& trace = perception_.last();
    if (!trace || (perception_.age() > memorySeconds && !perception_.chasing())) return std::nullopt;
    return Glimpse{trace->place, perception_.chasing(), perception_.inView(), perception_.age(), std::nullopt};
}

}  // namespace Pilot
