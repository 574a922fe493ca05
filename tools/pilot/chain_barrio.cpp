/*
 * Plays the start of the run in BARRIO, from the bedroom to the dog house and the map. A link that
 * completes a puzzle is judged by that puzzle, and the others by how far the tutorial has come,
 * which TutorialBefore tells.
 */
#include "game/flow/tutorial_controller.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/puzle_actions.h"
#include "game/world/use_animation_action.h"
#include "pilot/chain.h"

namespace Pilot {
namespace {

using enum TutorialStepName;

// Goes by the order of the enumerators. With the tutorial at OPEN_WINDOW,
// TutorialBefore(OPEN_WINDOW) is false, so "look around" counts as done. It is false too when the
// tutorial is at none of the steps, which lets a run that is past it skip these links.
bool TutorialBefore(TutorialStepName step) {
    for (const TutorialStepName earlier : AllEnumerators<TutorialStepName>()) {
        if (earlier < step && TutorialController::IsAtStep(earlier)) return true;
    }
    return false;
}

void LookAround(Player& player) {
    player.Wait(3);
    player.session.Shot("bedroom");
    // Taken once, before the first turn, so that the three yaws are measured from the same
    // direction and the last, 0, brings the view back to it.
    const Vec3 ahead = PlayerController::instance->mainCam->forward();
    for (const float yaw : {-50.0f, 50.0f, 0.0f}) player.LookAt(Eyes() + FromEuler({0, yaw, 0}) * ahead);
}

void OpenWindow(Player& player) {
    UsePuzleAction& window = ActionFor<UsePuzleAction>(PuzleName::OPEN_START_ROOM_WINDOW);
    if (PlayerController::instance->canMove) {
        player.Use(window);
    } else {
        // The tutorial holds the child in place, within reach of it.
        player.LookAt(MiddleOf(window.object()));
        player.Until("the window's prompt", [] { return Hands::Offered(Action::use); });
        player.hands.Do(Action::use);
    }
    player.Wait(0.5f);
}

void ClimbDown(Player& player) {
    player.Use(Nearest<UseAnimationAction>([](const UseAnimationAction& action) {
        return action.actionAnimationName == ActionAnimationName::WINDOW_ROPE_TRANSITION;
    }));
    player.Wait(1);
}

void HideInDogHouse(Player& player) {
    // The type covers hiding places in general, so the object's path tells which one is the dog
    // house.
    const auto isDogHouse = [](const HiddingPlaceBehaviour& place) {
        return place.object().Path().find("DogHouse") != std::string::npos;
    };
    const SceneObject& dogHouse = Nearest<HiddingPlaceBehaviour>(isDogHouse).object();
    player.Hide(dogHouse);
    // The player stays inside until the tutorial itself asks for the way out.
    player.Until("the map to fall", [] { return TutorialController::IsAtStep(UNHIDE); });
    player.Wait(1.5f);
    player.session.Shot("hidden");
    player.Unhide();
}

}  // namespace

std::vector<ChainLink> HomeLinks() {
    using enum PuzleName;
    return {
        {"look around", [] { return !TutorialBefore(OPEN_WINDOW); }, LookAround},
        {"open the window", Completion(OPEN_START_ROOM_WINDOW), OpenWindow},
        UseItemLink("tie the rope", PuzleItemName::ROPE, GameScene::BARRIO, PLACE_ROPE),
        {"climb down", [] { return !TutorialBefore(GET_OUT_WINDOW); }, ClimbDown},
        {"hide in the dog house", [] { return !TutorialBefore(TAKE_MAP); }, HideInDogHouse},
        UseItemLink("place the map", PuzleItemName::MAP, GameScene::BARRIO, PuzleName::PLACE_MAP),
    };
}

}  // namespace Pilot
