/*
 * Carries out whole errands on top of the walking, looking and using primitives of Player:
 * finding, taking, throwing, shooting and stowing things, travelling between maps and ramming with
 * the kart. Fetch chains Travel and Take, and Take runs Search, which looks at remembered places
 * first and then at the start spots through SearchFor and LookOver. Searches are steered by a
 * "seen" predicate that is tested again after each look, so the callers here ignore what LookOver
 * returns. An errand that cannot be finished mostly ends in Stuck, while Caught passes straight
 * through.
 */
#include "engine/physics/vehicle_controller.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/item_holder_behaviour.h"
#include "game/items/weapons.h"
#include "game/player/player_controller.h"
#include "game/ui/select_map_window_controller.h"
#include "game/world/container_behaviour.h"
#include "game/world/puzle_actions.h"
#include "game/world/van.h"
#include "pilot/player.h"

namespace Pilot {

std::vector<Spot> StartSpots(PuzleItemName name) {
    const PuzleItemData& data = *InteractableItemsManager::instance->GetPuzleItemData(name);
    const Ref<ItemHolderSceneController> map = ItemHolderSceneController::instance;
    std::vector<Spot> spots;
    for (const PuzleItemLocationByScene& location : data.locations) {
        if (location.scene != GameManager::CurrentScene()) continue;
        Ref<Transform> holder;
        // A location without a holder, or whose holder is not in this map, keeps a null holder, so
        // Where() gives its stored position as a world position.
        if (map && location.holderID != PuzleItemLocationByScene::noHolder) {
            const auto found = std::ranges::find(map->itemHolders, location.holderID, &ItemHolderBehaviour::ID);
            if (found != map->itemHolders.end()) holder = &(*found)->transform();
        }
        spots.push_back({holder, location.startLocation.position});
    }
    return spots;
}

namespace {

/// The closed drawer, locker or box that a spot lies in: the drawer that holds it, or the door before its shelf.
ContainerBehaviour* ClosedAround(const Spot& spot) {
    constexpr float doorToShelf = 0.9f;
    // A spot that is only a point in the world never leads to a container being opened, so looking
    // where an item was last seen touches no drawers.
    if (!spot.holder) return nullptr;
    const SceneObject& holder = spot.holder->object();
    ContainerBehaviour* nearest = nullptr;
    float shortest = doorToShelf;
    for (const Ref<ContainerBehaviour>& container : Scenes::FindAll<ContainerBehaviour>()) {
        // Doors, containers that need a key and those that cannot be used now are passed over,
        // since opening them would reveal nothing or fail.
        if (container->state != ContainerState::CLOSED || !container->interactionAvailable ||
            container->object().tag == "Door" || container->containerKey != PuzleItemName::NONE)
            continue;
        const SceneObject& box = container->object();
        // Holding the spot beats being near it: this returns at once, even if a closer container
        // was already noted.
        if (&holder == &box || holder.IsBelow(box)) return container.get();
        const float distance = glm::distance(MiddleOf(box), spot.Where());
        if (distance < shortest) std::tie(nearest, shortest) = std::pair(container.get(), distance);
    }
    return nearest;
}

}  // namespace

// Worked out at each call, so a spot in a drawer follows its holder when the drawer slides open.
Vec3 Spot::Where() const {
    return holder ? holder->ToWorld(place) : place;
}

// Only the fair pilot has to look for things; otherwise this returns at once. The Step comes first
// so that perception has taken in the current view before it is asked.
void Player::Search(PuzleItemName name) {
    if (!fair) return;
    Step();
    if (perception_.InSight(name)) return;
    const PuzleItemBehaviour& item = Item(name);
    const auto seen = [&] { return perception_.InSight(name); };
    // Where it was seen or left last, in the van if it was stowed there, and else wherever it can start.
    const std::optional<Perception::Sighting> sighting = perception_.Sighted(name);
    // The van outranks any sighting, which may date from before the item was stowed.
    if (item.data->insideVan) {
        LookOver({nullptr, MiddleOf(Nearest<VanTriggerBehaviour>().object())}, seen);
    } else if (sighting && sighting->map == GameManager::CurrentScene()) {
        session.Say(fmt::format("look for {} where it was last seen", NameOf(name)));
        LookOver({nullptr, sighting->place}, seen);
        // Dropped from the hand at a catch, it may have flown or bounced some way from there.
        if (sighting->carried && !seen()) SearchAround(item.object(), sighting->place);
    }
    if (!seen()) SearchFor(item.object(), StartSpots(name), NameOf(name));
}

// Gives up silently after the last place; the caller has to test for itself whether the thing came
// into view.
void Player::SearchAround(const SceneObject& thing, Vec3 middle) {
    constexpr float radius = 3;
    const auto seen = [&] { return InPlainView(thing); };
    // Round the ring, so that each look is a few steps on from the last.
    for (const Vec3 place : PlacesAround(middle, {radius}, {0})) {
        if (seen()) return;
        LookOver({nullptr, place}, seen);
    }
}

// Takes the spots by value because it uses the list up: one is struck off after each look, so the
// search ends after at most as many looks as there are spots.
void Player::SearchFor(const SceneObject& thing, std::vector<Spot> spots, std::string_view what) {
    const auto seen = [&] { return InPlainView(thing); };
    if (seen()) return;
    session.Say(fmt::format("look for {} at {} places", what, spots.size()));
    while (!spots.empty()) {
        // The nearest of those left, by the way there.
        const auto next = std::ranges::min_element(spots, {}, [](const Spot& spot) {
            // Costs are worked out afresh each round because the player has moved. A spot with no
            // stance ranks last but is not dropped, since LookOver may still open a container
            // around it.
            const std::vector<Stance> stances = StancesToSee(spot.Where());
            return stances.empty() ? std::numeric_limits<float>::max() : stances.front().cost;
        });
        LookOver(*next, seen);
        if (seen()) return;
        spots.erase(next);
    }
    throw Stuck(fmt::format("looked for {} everywhere that it can be, and did not see it", what));
}

bool Player::LookOver(const Spot& spot, const std::function<bool()>& seen) {
    if (ContainerBehaviour* container = ClosedAround(spot)) {
        session.Say("look in " + container->DebugName());
        Use(*container);
        Passes(seen, 1.2f);
        if (seen()) return true;
    }
    // Planned only after the container was used, as that has moved the player and changed what can
    // be seen.
    const std::vector<Stance> stances = StancesToSee(spot.Where() + Axis::up * 0.05f);
    // The further stances are only for walks that fail; the first one reached settles the matter,
    // whether or not the thing is seen from it.
    for (std::size_t i = 0; i < std::min<std::size_t>(stances.size(), 3); ++i) {
        try {
            WalkTo(stances[i].feet, seen);
        } catch (const Caught&) {
            // Caught derives from Stuck, so without this handler the next one would swallow a
            // catch and carry on walking.
            throw;
        } catch (const Stuck&) {
            continue;
        }
        if (seen()) return true;
        Crouch(stances[i].crouched);
        LookAt(stances[i].aim);
        if (Passes(seen, 0.5f)) return true;
        Crouch(false);
        return true;
    }
    return !stances.empty();
}

void Player::Take(PuzleItemName name) {
    AwaitControl();
    if (PlayerCarries(name)) return;
    // Taking one thing would hurl the other at it.
    PutDown();
    Search(name);
    // Goes by Approach rather than Use so that the picture is taken with the item in view, before
    // it is picked up. If three tries fail, the wait below runs out and throws Stuck.
    for (int attempt = 0; attempt < 3 && !PlayerCarries(name); ++attempt) {
        if (!Item(name).object().active()) throw Stuck(NameOf(name) + " is not in this map");
        Approach(Item(name));
        session.Shot(NameOf(name));
        hands.Do(Action::use);
    }
    Until(NameOf(name) + " in the hand", [&] { return PlayerCarries(name) && Hands::Offered(Action::drop); });
}

void Player::PutDown() {
    if (!PlayerController::instance->carryingItem) return;
    Unhide();
    // Aims at the floor just ahead of the feet, so that the throw amounts to dropping it.
    ThrowAt(Feet() + PlayerController::instance->transform().forward() * 0.3f);
    Wait(0.5f);
}

void Player::ThrowAt(Vec3 point) {
    Until("the drop button", [] { return Hands::Offered(Action::drop); });
    // The view has to come to rest before aiming, because LookAt measures its direction from the
    // eyes.
    Settle();
    LookAt(point);
    hands.Do(Action::drop);
}

void Player::ShootAt(Vec3 point) {
    constexpr float muzzleSpeed = 32, gravity = 9.81f;
    const Ref<WeaponBehaviour> weapon = PlayerController::instance->currentItem.As<WeaponBehaviour>();
    if (Hands::Offered(Action::recharge)) {
        hands.Do(Action::recharge);
        Until("new ammunition", [] { return Hands::Offered(Action::shoot); });
    }
    Settle();
    // Aims above the mark by the fall during flight: at 16 m the shot takes 0.5 s and drops about
    // 1.2 m.
    const float flight = glm::distance(point, Eyes()) / muzzleSpeed;
    const Vec3 aim = point + Axis::up * (gravity * flight * flight / 2);
    // The muzzle is not where the eyes are: look off the mark by as much as it would miss.
    Vec3 lookPoint = aim;
    for (int correction = 0; correction < 3; ++correction) {
        LookAt(lookPoint);
        const Transform& muzzle = *weapon->shootPoint;
        // Finds where the muzzle's line passes at the distance of the aim and shifts the look
        // point by the miss: if it passes 0.2 m to the right, the next look goes 0.2 m further
        // left.
        lookPoint += aim - (muzzle.position() + muzzle.forward() * glm::distance(aim, muzzle.position()));
    }
    hands.Do(Action::shoot);
}

void Player::Stow() {
    // Something must be in the hand on entry. Its name is kept because each try puts it down, and
    // Take needs the name to pick it up again if it did not stay.
    const PuzleItemName name = PlayerController::instance->currentItem->itemName;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Take(name);
        const Vec3 middle = MiddleOf(Nearest<VanTriggerBehaviour>().object());
        WalkTo(NavMesh::Current()->NearestPoint(middle - Axis::up * 0.6f).value_or(middle));
        PutDown();
        Wait(1);
        if (Item(name).data->insideVan) return;
    }
    throw Stuck(NameOf(name) + " would not stay in the van");
}

void Player::ShakeOffVesk() {
    // The chase is forgotten after eleven seconds out of his sight, so keep running to wherever he is not.
    const double giveUp = Time::Now() + 90;
    while (PlayerController::instance->knowFollowedByEnemie && Time::Now() < giveUp) {
        // Where he is not known, away from here is as good as anywhere.
        const std::optional<Glimpse> glimpse = Glance();
        const Vec3 vesk = glimpse ? glimpse->feet : Feet() - Flat(PlayerController::instance->transform().forward());
        Vec3 refuge = Feet();
        float best = 0;
        for (const Ref<WaypointBehaviour>& waypoint : Scenes::FindAll<WaypointBehaviour>()) {
            const Vec3 place = waypoint->transform().position();
            const std::optional<Way> way = FindWay(Feet(), place);
            // Only places reached without a crossing count, and the way needs a second corner to
            // give a first step.
            if (!way || !way->last || way->path.corners.size() < 2) continue;
            const Vec3 firstStep = Normalized(way->path.corners[1].position - Feet());
            // Favours places far from him and ways that start away from him: the factor runs from
            // 0.5 straight towards him to 2.5 straight away. So 10 m off on the far side scores
            // 25, and 30 m off beyond him only 15.
            const float worth = glm::distance(place, vesk) * (1.5f - glm::dot(firstStep, Normalized(vesk - Feet())));
            if (worth > best) std::tie(refuge, best) = std::pair(place, worth);
        }
        WalkTo(refuge);
        // Rests at the refuge until the chase is over, he is freshly noticed within 7 m, or 12 s
        // have passed.
        Passes(
            [this] {
                const std::optional<Glimpse> glimpse = Glance();
                return !PlayerController::instance->knowFollowedByEnemie ||
                       (glimpse && glimpse->age < 1 && glm::distance(glimpse->feet, Feet()) < 7);
            },
            12);
        // The walk and the wait may both return at once; this guarantees that game time advances
        // on each round.
        Step();
    }
}

void Player::Travel(GameScene destination) {
    AwaitControl();
    if (GameManager::CurrentScene() == destination) return;
    session.Say("travel to " + NameOf(destination));

    const auto windowOpen = [] { return SelectMapWindowController::instance->window->active(); };
    for (int attempt = 0; !windowOpen(); ++attempt) {
        if (attempt == 6) throw Stuck("the route map would not open");
        // The first try goes straight to the map; each retry first runs until the chase is off.
        if (attempt > 0) ShakeOffVesk();
        Use(ActionFor<UsePuzleAction>(PuzleName::READ_MAP));
        if (!windowOpen()) continue;
        hands.LetGo();
        // Waits through the session because the player's own Wait would also sit out scenes and
        // watch for Vesk while the window is up.
        session.Wait(0.4f);
        session.Shot("route map");
        if (!InControl()) AwaitControl();
    }
    hands.Press(*SelectMapWindowController::instance->GetMapData(destination)->item->button);
    // The session's wait below does not look for a catch, so it is checked here.
    if (BeingCaught()) throw Caught();
    session.Until("the van to leave", [] { return GameManager::instance->travelling; }, 2);

    if (GameManager::instance->gameCompleted) return;
    AwaitControl();
    // Arrival is what the game loaded, not where the pilot meant to go.
    if (GameManager::CurrentScene() != destination)
        throw Stuck(fmt::format("went for {} but arrived in {}", NameOf(destination), Whereabouts()));
    session.Shot(NameOf(destination));
}

void Player::Fetch(PuzleItemName item) {
    Travel(MapOf(item));
    Take(item);
}

void Player::Ram(Vec3 point, const std::function<bool()>& done) {
    constexpr float lookAhead = 2.2f, reverseSeconds = 1.6f;
    const Ref<VehicleController> kart = PlayerController::instance->car;
    float stalled = 0, reversing = 0, steering = 0;
    Until(
        "the kart to get through",
        [&] {
            const Vec3 position = kart->transform().position();
            // The kart can neither climb links nor crawl, so the way is planned without them.
            const NavPath path = NavMesh::Current()->FindPath(position, point, {.links = false, .crawling = false});
            Vec3 towards = point;
            for (const NavPath::Corner& corner : path.corners) {
                // Steers for the first corner that is neither right by the kart nor near the
                // point. With none left it heads for the point itself, at full throttle, so it
                // goes through instead of stopping there.
                if (FlatDistance(corner.position, position) < lookAhead ||
                    FlatDistance(corner.position, point) < lookAhead)
                    continue;
                towards = corner.position;
                break;
            }
            if (reversing > 0) {
                reversing -= session.frameSeconds();
                // Backs up with the opposite lock, which keeps swinging the nose the way it was
                // turning before.
                hands.Move({-glm::sign(steering), -1});
            } else {
                const float off =
                    DeltaAngle(kart->transform().euler().y, ToEuler(LookRotation(Flat(towards - position))).y);
                // Full lock from 15 degrees off, and in proportion below that: 7.5 degrees gives
                // half.
                steering = glm::clamp(off / 15, -1.0f, 1.0f);
                // Only an unbroken slow spell counts as a stall; after more than 0.8 s of it the
                // kart reverses for 1.6 s and then tries again.
                stalled = kart->currentSpeed() < 2 ? stalled + session.frameSeconds() : 0;
                if (stalled > 0.8f) std::tie(stalled, reversing) = std::pair(0, reverseSeconds);
                hands.Move({steering, 1});
            }
            return done();
        },
        120);
    hands.Move({0, 0});
}

}  // namespace Pilot
