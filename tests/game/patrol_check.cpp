/*
 * Steps the running map in fixed frames while Vesk wanders, and collects what goes wrong as text:
 * waypoints he gives up on, a stand that lasts too long, zones he did not enter. Faults are kept
 * in a set, so repeats merge into one line, and the result lists them together.
 */
#include "game/patrol_check.h"

#include <set>

#include "engine/core/runtime.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/vesk_scene_controller.h"

namespace Testing {

using namespace Game;

testing::AssertionResult PatrolsWholeMap(float minutes) {
    constexpr float frame = 1.0f / 30;
    constexpr float longestStand = 20;
    constexpr float standingMetres = 0.5f;
    constexpr float arrivalMetres = 0.8f;

    const Ref<VeskBehaviour> vesk = VeskBehaviour::instance;
    const Ref<VeskSceneController> map = VeskSceneController::instance;
    if (!vesk || !map) return testing::AssertionFailure() << "there is no Vesk or no VeskSceneController";
    if (!vesk->object().active()) map->StartVeskInNewScene();
    if (!vesk->object().active()) return testing::AssertionFailure() << "the map has no start position";
    vesk->ghost = true;

    std::set<const WayPointsZoneBehaviour*> visited;
    std::set<std::string> faults;
    Vec3 spot = vesk->feetPosition();
    float stood = 0;
    for (int frames = static_cast<int>(minutes * 60 / frame); frames > 0; --frames) {
        // State and goal are taken before the step, because the step may already pick the next
        // waypoint.
        const bool wandered = vesk->state == VeskState::RANDOM_WAY;
        const Ref<WaypointBehaviour> goal = vesk->lastWaypoint;
        Runtime::Current().Step(frame);
        const Vec3 feet = vesk->feetPosition();
        visited.insert(vesk->currentZone.get());

        // Taking on the goal's own state means he counts it as reached. Further than 0.8 m away,
        // he has stopped short of it.
        if (wandered && vesk->state == goal->state &&
            glm::distance(feet, goal->transform().position()) > arrivalMetres) {
            faults.insert(fmt::format("he cannot reach {} at {}", goal->object().Path(), goal->transform().position()));
        }
        stood += frame;
        // The spot moves along only after more than 0.5 m, so trembling in place still counts as
        // standing.
        if (vesk->state == VeskState::SLEEP || glm::distance(feet, spot) > standingMetres) {
            spot = feet;
            stood = 0;
        } else if (stood > longestStand) {
            faults.insert(fmt::format("he stands at {} in {}, bound for {}", feet, NameOf(vesk->state),
                                      vesk->destination().value_or(feet)));
            // A stuck run ends early, and the zones not entered by then are reported too.
            break;
        }
    }

    for (const auto& zone : map->zones) {
        if (zone->IsAccesible() && !visited.contains(zone.get()))
            faults.insert("he never enters " + zone->object().Path());
    }
    if (map->zones.empty()) faults.insert("the map has no zones");
    if (faults.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("{}", fmt::join(faults, "\n"));
}

}  // namespace Testing
