/*
 * Floods a map with a small probe body to learn where the player can get, then answers questions
 * from the list of places found. The Reach constructor walks the probe cell by cell from the
 * player's feet, taking doors out of the way through DoorsAjar and adding Passages for ways on
 * that walking does not cover. CanUse and PlacesThatSee cast rays from those stored places against
 * the world as it is when they are called. MapTest holds the running game: Start must have made
 * one before a map can be entered, and Visit sees to that. ComeBack builds on Visit to check that
 * a replayed map stays quiet.
 */
#include "game/maps/map_test.h"

#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/ui/messages_manager.h"
#include "game/world/doors.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_animation_action.h"
#include "support/sound_log.h"

namespace Testing {
namespace {

// Width of a grid square. Heights are keyed in steps of 0.5 instead, so feet at (1.0, 0.2, 0) get
// the key (3, 0, 0), and floors well above each other in one column count as separate places.
constexpr float cell = 0.3f;
constexpr float deepestPit = -8;
/// The body is tried crouched, but with the step that it has standing: it gets everywhere that either would.
constexpr float bodyHeight = 0.6f;

// Layers and range come from the live player, so a change to the game's own ray carries over to
// these tests.
const PlayerInteraction& Ray() {
    return PlayerController::instance->object().Require<PlayerInteraction>();
}

/// Takes the doors and drawers that the player could open out of the world for as long as it exists.
class DoorsAjar {
public:
    DoorsAjar() {
        for (const Ref<ContainerBehaviour>& container : Scenes::FindAll<ContainerBehaviour>()) {
            // Locked containers stay solid. One-direction doors stay solid too, because lifting
            // them out would open both sides; Passages adds them with their direction instead.
            if (container->state == ContainerState::CLOSED_WITH_KEY || container.As<OneDirectionDoor>()) continue;
            if (!container->interactionAvailable) continue;
            for (const Ref<Collider>& collider : container->object().GetAll<Collider>()) {
                // Colliders that were already off are not remembered, otherwise the destructor
                // would switch on something that the game had switched off.
                if (!collider->enabled()) continue;
                collider->SetEnabled(false);
                removed_.push_back(collider);
            }
        }
    }

    ~DoorsAjar() {
        for (const Ref<Collider>& collider : removed_) collider->SetEnabled(true);
    }

private:
    std::vector<Ref<Collider>> removed_;
};

/// A way on that is not walking: whoever gets to `from` also gets to `to`.
struct Passage {
    Vec3 from, to;
};

std::vector<Passage> Passages() {
    std::vector<Passage> passages;
    for (const Ref<NavLink>& ladder : Scenes::FindAll<NavLink>()) {
        if (ladder->enabled()) passages.push_back({ladder->startPoint(), ladder->endPoint()});
    }
    for (const Ref<JumpAction>& jump : Scenes::FindAll<JumpAction>()) {
        // Each Passage leads one way only, so a jump is entered twice.
        passages.push_back({jump->p1->position(), jump->p2->position()});
        passages.push_back({jump->p2->position(), jump->p1->position()});
    }
    for (const Ref<UseAnimationAction>& action : Scenes::FindAll<UseAnimationAction>()) {
        for (const AnimationActionData* way : {&action->forwardAnimation, &action->reverseAnimation}) {
            if (!action->interactionAvailable || !way->startPoint || !way->endPoint) continue;
            // These points lie one unit above the floor, while a Passage holds positions of the
            // feet: a start point at height 1 becomes 0.
            passages.push_back({way->startPoint->position() - Axis::up, way->endPoint->position() - Axis::up});
        }
    }
    for (const Ref<OneDirectionDoor>& door : Scenes::FindAll<OneDirectionDoor>()) {
        const Vec3 middle = MiddleOf(door->object()) - Axis::up * 0.8f;
        // The way leads from the side that openDirection points to, along the world's x axis. With
        // a middle at x = 5 and a direction of 1, it runs from 5.7 to 4.3.
        const Vec3 front = Axis::right * door->openDirection * 0.7f;
        passages.push_back({middle + front, middle - front});
    }
    return passages;
}

/// Whether the interaction ray reaches the object from here or, for a look, whether nothing stands in the way of it.
bool Hits(Vec3 feet, const SceneObject& target, float range, bool lookOnly = false) {
    const Vec3 middle = MiddleOf(target);
    // A cheap cut before any ray is cast. The extra 2.5 leaves room for the height of the eyes and
    // for aim points that lie nearer than the middle.
    if (glm::distance(feet, middle) > range + 2.5f) return false;
    // A ceiling between 0.2 and 1.2 above the feet rules out standing; the loop below then tries
    // the crouched height twice.
    const bool canStand = !Physics::Raycast(feet + Axis::up * 0.2f, Axis::up, 1, PlayerController::instance->techo);
    for (const float height : {crouchedEyeHeight, canStand ? standingEyeHeight : crouchedEyeHeight}) {
        const Vec3 eyes = feet + Axis::up * height;
        for (const Vec3 aim : AimPoints(target)) {
            const auto hit = Physics::Raycast(eyes, aim - eyes, range, Ray().interactionLayers, Triggers::Include);
            const bool nothingBetween = !hit || hit->distance > glm::distance(eyes, aim);
            if (hit && &hit->collider->object() == &target) return true;
            // For a look, the target need not be what the ray hits: a clear line to the aim point
            // is enough. The range check is needed because a ray that hits nothing says nothing
            // about what lies beyond its end.
            if (lookOnly && nothingBetween && glm::distance(eyes, aim) < range) return true;
        }
    }
    return false;
}

}  // namespace

// The list of places doubles as the queue of a breadth-first search: land() appends each new one,
// and the loop runs until none is left unvisited. Leaks are recorded but never walked on from.
Reach::Reach() {
    const DoorsAjar ajar;
    SceneObject& probe = Instantiate(ObjectTemplate(Data::Parse(fmt::format(
        "{{name: Probe, layer: Player, CharacterController: {{radius: 0.28, height: {}, center: [0, {}, 0]}}}}",
        bodyHeight, bodyHeight / 2))));
    CharacterController& body = probe.Require<CharacterController>();
    // The probe starts inside the player's own body, so it must pass through that and other
    // characters' controllers.
    for (const Ref<CharacterController>& other : Scenes::FindAll<CharacterController>())
        Physics::IgnoreCollision(body, *other);

    std::set<std::array<int, 3>> seen;
    const auto land = [&] {
        do {
            // Falls one unit at a time until the body is grounded, has floor within half a unit
            // below its feet, or is past deepestPit, which ends a fall through a hole in the map.
            body.Move(-Axis::up);
        } while (!body.isGrounded() && body.feet().y > deepestPit &&
                 Physics::Raycast(body.feet() + Axis::up * 0.1f, -Axis::up, 0.6f) == std::nullopt);
        const glm::ivec3 key = glm::round(body.feet() / Vec3(cell, 0.5f, cell));
        if (seen.insert({key.x, key.y, key.z}).second)
            (body.feet().y > deepestPit ? places : leaks).push_back(body.feet());
    };
    const auto dropAt = [&](Vec3 place) {
        probe.transform().SetPosition(place + Axis::up * 0.05f);
        land();
    };

    std::vector<Passage> passages = Passages();
    dropAt(Feet());
    for (std::size_t next = 0; next < places.size(); ++next) {
        // Has to be a copy, since land() may grow the vector and move its elements.
        const Vec3 here = places[next];
        const Vec3 middle = glm::round(here / cell) * cell;
        for (const Vec3 way : {Axis::right, -Axis::right, Axis::forward, -Axis::forward}) {
            // Towards the middle of the next cell, unless that has been reached on this level already.
            const glm::ivec3 key = glm::round(Vec3(middle.x, here.y, middle.z) / Vec3(cell, 0.5f, cell) + way);
            if (seen.contains({key.x, key.y, key.z})) continue;
            probe.transform().SetPosition(here);
            body.Move(-Axis::up * 0.05f);
            body.Move(Flat(middle + way * cell - here) - Axis::up * 0.05f);
            land();
        }
        // A passage is dropped as soon as it has been taken, so a pair of opposite jumps cannot
        // send the probe back and forth for ever.
        std::erase_if(passages, [&](const Passage& passage) {
            const bool arrived = FlatDistance(here, passage.from) < 0.6f && std::abs(here.y - passage.from.y) < 1;
            if (arrived) dropAt(passage.to);
            return arrived;
        });
    }
    probe.SetActive(false);
    probe.Destroy();
}

// The distance counts height as well, so the place has to be given at floor level, not at eye
// height.
bool Reach::Includes(Vec3 place, float within) const {
    return std::ranges::any_of(places, [&](Vec3 feet) { return glm::distance(feet, place) < within; });
}

// The places date from the construction of this Reach, while the target and the obstacles are
// looked at now. After a gate has opened, a new Reach is needed to find what lies behind it.
bool Reach::CanUse(const SceneObject& target) const {
    const DoorsAjar ajar;
    return target.active() &&
           std::ranges::any_of(places, [&](Vec3 feet) { return Hits(feet, target, Ray().interactionDistance); });
}

std::vector<Vec3> Reach::PlacesThatSee(const SceneObject& target) const {
    const DoorsAjar ajar;
    std::vector<Vec3> seeing;
    std::ranges::copy_if(places, std::back_inserter(seeing), [&](Vec3 feet) { return Hits(feet, target, 100, true); });
    return seeing;
}

MapTest::MapTest()
    : session({.shotsDir = std::getenv("HOLLOWPINE_SHOTS") ? std::getenv("HOLLOWPINE_SHOTS") : "", .talkative = true}) {
    player.skipsCutScenes = !std::getenv("HOLLOWPINE_SHOTS");
}

// The picture is taken while the game still runs, and the errors are counted after Stop so that
// those logged while stopping are included.
MapTest::~MapTest() {
    if (game && HasFailure() && GameManager::instance) {
        fmt::print("The player was in {}\n", Whereabouts());
        session.Shot("failure");
    }
    if (game) game->Stop();
    EXPECT_EQ(game ? game->errors() : 0, 0) << "errors in the log";
}

void MapTest::Start(std::uint64_t seed, bool touch) {
    if (game) game->Stop();
    // The old game's errors have to be checked here, because emplace replaces it together with its
    // count.
    EXPECT_EQ(game ? game->errors() : 0, 0) << "errors in the log";
    game.emplace(App::Options{{.seed = seed}, touch}, std::getenv("HOLLOWPINE_SHOTS"),
                 std::getenv("HOLLOWPINE_TEST_LOG"));
    StageMenu(*game, session);
}

void MapTest::Visit(GameScene map) {
    if (!game) Start();
    player.hands.LetGo();
    StageMap(session, map);
    SkipArrival(session);
    session.Wait(0.5f);
}

void MapTest::ComeBack(std::initializer_list<std::string_view> puzzleSounds) {
    const auto usedItems = [] {
        return std::ranges::count_if(InteractableItemsManager::instance->puzleItems, &PuzleItemData::isUsed);
    };
    const GameScene map = GameManager::CurrentScene();
    Visit(map == GameScene::CASETA ? GameScene::PARQUE : GameScene::CASETA);
    // Toasts are cleared and the counts taken in the other map, so whatever differs after the
    // second Visit comes from the return itself.
    MessagesManager::instance->DisableMessage();
    const auto used = usedItems();
    const Ref<PuzleItemBehaviour> carried =
        PlayerController::instance->carryingItem ? PlayerController::instance->currentItem : nullptr;
    const SoundLog sounds;

    Visit(map);
    EXPECT_FALSE(MessagesManager::instance->msgContent->active()) << "a toast on coming back";
    EXPECT_EQ(usedItems(), used);
    EXPECT_TRUE(!carried || PlayerCarries(carried->itemName));
    for (const std::string_view sound : puzzleSounds) EXPECT_EQ(sounds.Count(sound), 0) << sound;
}

void MapTest::Give(PuzleItemName item) {
    player.PutDown();
    // The item is moved to the player before it is taken, so the place it was taken from is beside
    // the feet and not where the map had put it.
    Item(item).SetLocation({Feet() + Axis::up * 0.5f}, nullptr);
    Item(item).OnTakeItem();
    session.Wait(0.5f);
}

void MapTest::Grant(PuzleName puzzle) {
    // The or-assignment leaves puzzles that are already completed as they are. The manager must
    // exist, so a map has to be entered first.
    for (GamePuzle& record : PuzlesManager::instance->puzles) record.completed |= record.puzleName == puzzle;
}

SceneObject& MapTest::Named(std::string_view path) {
    // Search::All also finds inactive objects, which tests need in order to expect that something
    // is switched off.
    if (SceneObject* found = Scenes::FindObject(path, Search::All)) return *found;
    throw std::runtime_error(fmt::format("there is no object '{}'", path));
}

}  // namespace Testing
