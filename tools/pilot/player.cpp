#include "pilot/player.h"

#include "engine/physics/physics.h"
#include "engine/ui/controls.h"
#include "game/ads/ghost_mode.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/doors.h"
#include "game/world/machines.h"
#include "game/world/use_puzle_item_action.h"

namespace Pilot {
namespace {

constexpr float longestCutScene = 120;
constexpr float secondsBetweenCutSceneShots = 2.5f;
constexpr float degreesPerSecond = 900;
constexpr float longestWalk = 150;
constexpr float doorReach = 1.0f;
/// Vesk and swinging doors change the mesh, so a way is only followed for this long before it is planned again.
constexpr float replanSeconds = 3;
constexpr std::size_t mostStancesTried = 5;

PlayerController& Body() {
    return *PlayerController::instance;
}

bool Targets(const InteractableItem& target) {
    const Ref<PlayerInteraction> ray = PlayerInteraction::instance;
    return ray && ray->hasInteraction && ray->currentInteractionItem == &target;
}

bool IsMoving(const ContainerBehaviour& container) {
    return container.state == ContainerState::OPENING || container.state == ContainerState::CLOSING;
}

}  // namespace

void Player::AwaitControl() {
    if (!BeingCaught() && InControl()) return;
    hands.LetGo();
    const double began = Time::RealNow();
    double nextShot = began + secondsBetweenCutSceneShots;
    do {
        if (BeingCaught()) throw Caught();
        if (Time::RealNow() > began + longestCutScene) throw Stuck("the controls never came back");
        if (Time::RealNow() > nextShot) {
            session.Shot("cut-scene");
            nextShot += secondsBetweenCutSceneShots;
        }
        if (!SitOut()) session.Step();
    } while (!InControl());
    // The HUD is up a moment before the body is.
    session.Wait(0.2f);
}

bool Player::SitOut() {
    if (skipsCutScenes && Hands::Offered(Action::skip)) {
        hands.Do(Action::skip);
        return true;
    }
    const Ref<GhostModeAdsPopup> popup = GhostModeAdsPopup::instance;
    if (popup && popup->popup->active() && !Time::IsHeld()) {
        const bool video = popup->rewardedAdButton->IsInteractable();
        hands.Press((video ? popup->rewardedAdButton : popup->continueNormalModeButton)->object());
        session.Wait(1);
        return true;
    }
    return false;
}

void Player::Step() {
    session.Step();
    AwaitControl();
    if (fair) perception_.Notice();
    Watch();
}

bool Player::Passes(const std::function<bool()>& condition, float limitSeconds) {
    for (float waited = 0; !condition(); waited += session.frameSeconds()) {
        if (waited >= limitSeconds) return false;
        Step();
    }
    return true;
}

void Player::Wait(float seconds) {
    Passes([] { return false; }, seconds);
}

void Player::Until(std::string_view what, const std::function<bool()>& condition, float limitSeconds) {
    if (!Passes(condition, limitSeconds)) throw Stuck(fmt::format("waited {} s for {}", limitSeconds, what));
}

float Player::TurnTowards(Vec3 direction) {
    const SimpleSmoothMouseLook& look = *SimpleSmoothMouseLook::instance;
    const Vec3 angles = ToEuler(LookRotation(direction));
    const Vec2 turn{DeltaAngle(look.desiredX, angles.y),
                    glm::clamp(DeltaAngle(0, angles.x), -87.0f, 87.0f) - look.desiredY};
    if (glm::length(turn) > 0.05f) hands.Turn(ClampLength({turn, 0}, degreesPerSecond * session.frameSeconds()));
    return glm::length(turn);
}

void Player::LookAt(Vec3 point) {
    hands.Move({0, 0});
    // The camera eases after both the view and the body, so it is only on target a little later.
    Passes(
        [&] {
            return TurnTowards(point - Eyes()) < 0.3f && AngleBetween(Body().mainCam->forward(), point - Eyes()) < 0.6f;
        },
        2);
}

void Player::Settle() {
    hands.Move({0, 0});
    Step();
    Passes([] { return glm::distance(Eyes(), Body().eyes->position()) < 0.02f; }, 1);
}

void Player::Crouch(bool crouched) {
    if (Body().standup != crouched || (!crouched && !Body().CanStandup())) return;
    hands.Do(Action::crouch);
    AwaitControl();
}

void Player::WalkTo(Vec3 goal, const std::function<bool()>& nearEnough) {
    AwaitControl();
    Unhide();
    const double began = Time::Now(), evadedBefore = evadedSeconds_;
    // Keeping away from Vesk on the way does not count against the walk, up to a point.
    const auto overdue = [&] {
        return Time::Now() - began - std::min(evadedSeconds_ - evadedBefore, 2.0 * longestWalk) > longestWalk;
    };
    for (int lost = 0; !overdue();) {
        if (nearEnough && nearEnough()) return hands.Move({0, 0});
        const std::optional<Way> way = FindWay(Feet(), goal);
        if (!way) {
            // Perhaps off the mesh, or behind a door that is still swinging.
            if (++lost > 6) throw Stuck(fmt::format("found no way to {}", goal));
            Dodge();
        } else if (Follow(way->path, nearEnough)) {
            if (way->last) return hands.Move({0, 0});
            if (!way->crossing) continue;
            if (!TryStances(*way->crossing, false)) throw Stuck("could not reach " + way->crossing->DebugName());
            LookBeforeCrossing(*way->crossing);
            // Having run off meanwhile, the player is no longer at the crossing.
            if (!Targets(*way->crossing)) continue;
            hands.Do(Action::use);
            Wait(0.3f);
        }
    }
    throw Stuck(fmt::format("could not get to {}", goal));
}

bool Player::Follow(const NavPath& path, const std::function<bool()>& nearEnough) {
    const float closeEnough = std::max(0.1f, 3 * session.frameSeconds());
    const double replanAt = Time::Now() + replanSeconds;
    const int evasions = evasions_;
    for (std::size_t next = 1; next < path.corners.size(); ++next) {
        const NavPath::Corner& from = path.corners[next - 1];
        const NavPath::Corner& to = path.corners[next];
        if (from.link) {
            Climb(to.position);
            if (evasions_ != evasions) return false;
            continue;
        }
        float nearest = FlatDistance(Feet(), to.position);
        for (float sinceProgress = 0; nearest > closeEnough; sinceProgress += session.frameSeconds()) {
            Crouch(from.crawl || (to.crawl && nearest < 0.8f));
            // Looking down while walking past a ladder would climb it.
            const float off = TurnTowards(Flat(to.position - Feet()));
            hands.Move({0, off < (nearest < 0.6f ? 12 : 35) ? 1 : 0});
            Step();
            if (nearEnough && nearEnough()) return false;
            if (evasions_ != evasions) return false;
            if (OpenDoorAhead(to.position) || (Time::Now() > replanAt && nearest > 1)) return false;

            const float distance = FlatDistance(Feet(), to.position);
            if (distance < nearest - 0.005f) {
                nearest = distance;
                sinceProgress = 0;
            } else if (sinceProgress > 0.7f) {
                // The mesh keeps a little less distance from things than the body does.
                if (distance < 0.35f) break;
                Dodge();
                return false;
            }
        }
    }
    return true;
}

bool Player::OpenDoorAhead(Vec3 towards) {
    const Vec3 origin = Feet() + Axis::up * 0.7f;
    const Vec3 way = Flat(towards - origin);
    const float reach = std::min(doorReach, glm::length(way) + 0.45f);
    const auto hit = Physics::Raycast(origin, way, reach, PlayerInteraction::instance->interactionLayers);
    const Ref<ContainerBehaviour> door = hit ? hit->collider->object().Get<ContainerBehaviour>() : nullptr;
    if (!door || door->object().tag != "Door" || !(IsMoving(*door) || door->state == ContainerState::CLOSED))
        return false;

    hands.Move({0, 0});
    if (!IsMoving(*door)) {
        LookAt(hit->point + Axis::up * 0.3f);
        if (Targets(*door) && door->state == ContainerState::CLOSED) hands.Do(Action::use);
    }
    Passes([&] { return !IsMoving(*door); }, 5);
    return true;
}

void Player::Climb(Vec3 to) {
    Crouch(false);
    const int evasions = evasions_;
    Until(
        "the end of the ladder",
        [&] {
            // Running from Vesk took the player off the ladder; the way is planned again.
            if (evasions_ != evasions) return true;
            const Vec3 rest = to - Feet();
            const bool steep = std::abs(rest.y) > 0.15f && Body().onLadder;
            const Vec3 level =
                glm::length(Flat(rest)) > 0.1f ? Normalized(Flat(rest)) : Flat(Body().transform().forward());
            hands.Move({0, TurnTowards(level + Axis::up * (steep ? std::copysign(3.0f, rest.y) : 0)) < 20 ? 1 : 0});
            return glm::length(Flat(rest)) < 0.3f && std::abs(rest.y) < 0.4f;
        },
        20);
}

void Player::Dodge() {
    const Vec2 ways[] = {{1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {0, 1}};
    const Vec2 way = ways[dodges_++ % std::size(ways)];
    Passes([&] { return hands.Move(way), false; }, 0.2f);
    hands.Move({0, 0});
    Wait(0.2f);
}

bool Player::TryStances(InteractableItem& target, bool byCrossings) {
    // Stances this close to one that failed end with the body where that one did, as when the grass beside a deck's
    // edge puts it up on the deck.
    constexpr float sameStance = 0.35f;
    const std::vector<Stance> stances = StancesToUse(target.object(), byCrossings);
    const Vec3 lay = target.transform().position();
    int skipped = 0;
    std::vector<Vec3> tried;
    for (const Stance& stance : stances) {
        if (tried.size() == mostStancesTried) break;
        if (std::ranges::any_of(tried, [&](Vec3 other) { return FlatDistance(other, stance.feet) < sameStance; }))
            continue;
        tried.push_back(stance.feet);
        const int evasions = evasions_;
        try {
            WalkTo(stance.feet);
        } catch (const Caught&) {
            throw;
        } catch (const Stuck&) {
            // Held up within reach of it: the mesh offers a place that the body cannot get to, such as on top of
            // clutter, and the next may do. A body that is held still gets nowhere from any of them.
            if (FlatDistance(Feet(), stance.feet) > 1.5f || !PlayerController::instance->canMove || ++skipped > 2)
                throw;
            continue;
        }
        Crouch(stance.crouched);
        Settle();
        LookAt(stance.aim);
        Step();
        if (Targets(target)) return true;
        // Running from Vesk spoilt this stance, not the stance itself.
        if (evasions_ != evasions) return TryStances(target, byCrossings);
        // It has rolled away, or been kicked.
        if (glm::distance(lay, target.transform().position()) > 0.1f) return TryStances(target, byCrossings);
    }
    return false;
}

bool Player::OpenUpFor(const InteractableItem& target) {
    constexpr float containerSize = 1.3f;
    const Vec3 middle = MiddleOf(target.object());
    InteractableItem* obstacle = nullptr;
    float nearest = containerSize;
    for (const Ref<ContainerBehaviour>& container : Scenes::FindAll<ContainerBehaviour>()) {
        if (container.get() == &target || container->state != ContainerState::CLOSED) continue;
        const bool holds = target.object().IsBelow(container->object());
        const float distance = holds ? 0 : glm::distance(MiddleOf(container->object()), middle);
        if (distance < nearest) std::tie(obstacle, nearest) = std::pair(container.get(), distance);
    }
    if (obstacle && StancesToUse(obstacle->object()).empty()) obstacle = nullptr;

    // A map that is entered again has its hatch shut and its ladder back where it stood.
    const auto unused = [&](const InteractableItem& item) { return item.interactionAvailable && &item != &target; };
    if (!obstacle)
        obstacle =
            FindNearest<CompuertaBehaviour>([&](const auto& hatch) { return hatch.canBeOpened && unused(hatch); });
    if (!obstacle) obstacle = FindNearest<MoveStairsAction>(unused);
    if (!obstacle) return false;
    Use(*obstacle);
    Wait(dynamic_cast<MoveStairsAction*>(obstacle) ? 3.5f : 1.2f);
    return true;
}

void Player::Approach(InteractableItem& target) {
    AwaitControl();
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (TryStances(target, true)) return;
        if (!OpenUpFor(target)) Wait(1);
    }
    throw Stuck(fmt::format("could not reach {} at {}", target.DebugName(), MiddleOf(target.object())));
}

void Player::Use(InteractableItem& target) {
    Approach(target);
    const int evasions = evasions_;
    LookBeforeCrossing(target);
    if (evasions_ != evasions || !Targets(target)) Approach(target);
    hands.Do(Action::use);
}

void Player::UseAndHold(InteractableItem& target) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const bool carried = PlayerController::instance->carryingItem;
        Use(target);
        const double began = Time::Now();
        session.Shot("loading");
        Until("the loader", [] { return !GameUIManager::instance->loadingInteraction; });
        // Anything shorter was interrupted.
        if (Time::Now() - began > 5.5 && Time::Now() - began < 6.5) return;
        if (!target.interactionAvailable) return;
        // The load used up what was carried, as the kart does the can; using the kart again would get in.
        if (carried && !PlayerController::instance->carryingItem) return;
    }
}

void Player::Hide(const SceneObject& hidingPlace) {
    const Ref<NavMesh> mesh = NavMesh::Current();
    const Vec3 door = hidingPlace.Require<HiddingPlaceBehaviour>().enemiePositionToDiscover->position();
    WalkTo(mesh->NearestPoint(door).value_or(door),
           [&] { return Hands::Offered(Action::hide) && FlatDistance(Feet(), door) < 2; });
    Until("the hide button", [&] {
        hands.Move({0, TurnTowards(Flat(MiddleOf(hidingPlace) - Feet())) < 20 ? 1 : 0});
        return Hands::Offered(Action::hide);
    });
    hands.Move({0, 0});
    Step();
    hands.Do(Action::hide);
}

void Player::Unhide() {
    if (!Body().isHidden) return;
    hands.Do(Action::hide);
    Until("the way out of hiding", [] { return !Body().isHidden; });
}

}  // namespace Pilot
