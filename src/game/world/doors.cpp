/*
 * Supplies the poses and tweens for hinged, one-way, double, sliding and vertical containers. Each
 * takes its resting pose from startingState, then starts a tween in OnAnimateOpen or
 * OnAnimateClose and lets FinishAfter settle the state. The one-way door also shuts itself through
 * a trigger and a delayed call, and answers path queries about its doorway. In a double door the
 * leaf that was used leads: it passes each state step to its partner and turns both leaves itself.
 */
#include "game/world/doors.h"

#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"

namespace Game {

using enum ContainerState;

namespace {

constexpr const char* automaticClose = "CheckAutomaticClose";

bool IsCharacter(const Collider& collider) {
    return collider.tag() == "Player" || collider.tag() == "Vesk";
}

}  // namespace

void Door::Describe(Fields& fields) {
    ContainerBehaviour::Describe(fields);
    fields("rotationOpened", rotationOpened);
    fields("rotationClosed", rotationClosed);
}

void Door::SetStartConfiguration() {
    ContainerBehaviour::SetStartConfiguration();
    transform().SetLocalEuler(StartsOpen() ? rotationOpened : rotationClosed);
}

void Door::OnAnimateOpen() {
    FinishAfter(Tweens::RotateLocal(transform(), rotationOpened, openTime).Eased(OpenEasing()));
}

void Door::OnAnimateClose() {
    FinishAfter(Tweens::RotateLocal(transform(), rotationClosed, closeTime).Eased(CloseEasing()));
}

void Door::CompleteInteract() {
    if (PlayerCarries(containerKey)) {
        Interact();
        return;
    }
    // A named local, so that the key is still lent when Interact reaches TryKey. As with a real
    // key, that unlocks a locked door but does not open it.
    const ItemLoan key(containerKey);
    Interact();
    ContainerBehaviour::CompleteInteract();
}

void OneDirectionDoor::Describe(Fields& fields) {
    Door::Describe(fields);
    fields.Required("automaticCloseTrigger", automaticCloseTrigger);
    fields("openDirection", openDirection);
}

void OneDirectionDoor::Interact() {
    constexpr float normalTolerance = 0.001f;
    // Only a shut door reacts, so using an open one does not close it.
    if (state != CLOSED) return;

    const auto& hit = PlayerInteraction::instance->lastInteractionHit;
    const bool byPlayer = hit && hit->collider && &hit->collider->object() == &object();
    // The face is judged by world x: with openDirection 1, a normal.x of 1 differs by 0 and opens,
    // while -1 differs by 2 and is refused. When the last interaction hit is not on this door, the
    // side is not tested.
    if (byPlayer && std::abs(hit->normal.x - openDirection) > normalTolerance) {
        ShowToast("canenter_direction", 8);
        return;
    }
    openedByPlayer = byPlayer;
    Open();
}

bool OneDirectionDoor::BarsWay(Vec3 from, Vec3 to) const {
    constexpr float slack = 0.1f;
    // As the leaf stands shut, whatever it does now: one held open shuts by itself behind whoever holds it.
    const std::vector<Shape> shapes = mCollider ? mCollider->shapes() : std::vector<Shape>();
    if (shapes.empty()) return false;
    const Shape& panel = shapes.front();
    const SceneObject* frame = object().parent();
    const Quat shut = (frame ? frame->transform().rotation() : Quat(1, 0, 0, 0)) * FromEuler(rotationClosed);
    const Vec3 hinge = transform().position(), scale = transform().scale();
    const auto edge = [&](float x) { return hinge + shut * (Axis::right * (x * scale.x)); };
    const Vec3 a = edge(panel.center.x - panel.size.x / 2), b = edge(panel.center.x + panel.size.x / 2);

    const float before = (from.x - a.x) * openDirection, after = (to.x - a.x) * openDirection;
    // The doorway is taken as a plane of constant x through a. With openDirection 1 and a.x 5, a
    // step from x 4 to 7 gives before -1 and after 2, and crosses a third of the way along; the
    // reverse gives before 2 and is let by. A step that ends on the plane counts and one that
    // begins there does not, so a corner on it counts once. Past this line before - after is below
    // zero, so the division holds.
    if (before >= 0 || after < 0) return false;
    const Vec3 crossing = glm::mix(from, to, before / (before - after));
    const float along = glm::dot(Flat(crossing - a), Normalized(Flat(b - a)));
    return along > -slack && along < glm::length(Flat(b - a)) + slack && crossing.y > hinge.y - slack &&
           crossing.y < hinge.y + panel.size.y * scale.y;
}

bool GoesAgainstOneWayDoor(const NavPath& path, const std::vector<Ref<OneDirectionDoor>>& doors) {
    // A path of fewer than two corners has no steps, and gives false.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 from = path.corners[i - 1].position, to = path.corners[i].position;
        if (std::ranges::any_of(doors, [&](const auto& door) { return door->BarsWay(from, to); })) return true;
    }
    return false;
}

void OneDirectionDoor::OnFinishAction() {
    Door::OnFinishAction();
    // The end of a closing movement comes here too, and must not turn the trigger on or schedule
    // another close.
    if (state != OPENED) return;
    automaticCloseTrigger->SetEnabled(true);
    // Shuts the door unless OnTriggerStay finds a character in the doorway first and cancels the
    // call.
    CallLater(automaticClose, openedByPlayer ? 0.1f : 0.3f, &OneDirectionDoor::CheckAutomaticClose);
}

void OneDirectionDoor::Close() {
    CancelCall(automaticClose);
    automaticCloseTrigger->SetEnabled(false);
    bodyDetected = false;
    Door::Close();
}

void OneDirectionDoor::OnTriggerStay(Collider& other) {
    // The leaf is a body too, and hears of the volumes that it stands in.
    if (state != OPENED || other.isTrigger()) return;
    if (IsCharacter(other)) {
        bodyDetected = true;
        CancelCall(automaticClose);
    } else {
        Close();
    }
}

void OneDirectionDoor::OnTriggerExit(Collider& other) {
    // The character's stay has cancelled the timer, so this is what shuts the door behind them.
    if (state == OPENED && IsCharacter(other)) Close();
}

void DoubleDoor::Describe(Fields& fields) {
    ContainerBehaviour::Describe(fields);
    fields.Required("door1", door1);
    fields("rotationOpenedDoor1", rotationOpenedDoor1);
    fields("rotationClosedDoor1", rotationClosedDoor1);
    fields.Required("door2", door2);
    fields("rotationOpenedDoor2", rotationOpenedDoor2);
    fields("rotationClosedDoor2", rotationClosedDoor2);
}

void DoubleDoor::SetStartConfiguration() {
    ContainerBehaviour::SetStartConfiguration();
    door1->SetLocalEuler(StartsOpen() ? rotationOpenedDoor1 : rotationClosedDoor1);
    door2->SetLocalEuler(StartsOpen() ? rotationOpenedDoor2 : rotationClosedDoor2);
}

DoubleDoor& DoubleDoor::Partner() const {
    return (door1 == &transform() ? door2 : door1)->object().Require<DoubleDoor>();
}

void DoubleDoor::TakeLead() {
    lastInteracted = true;
    // The other leaf may be in mid-movement, and two leaders would call each other without end.
    Partner().lastInteracted = false;
}

void DoubleDoor::Open() {
    TakeLead();
    ContainerBehaviour::Open();
}

void DoubleDoor::Close() {
    TakeLead();
    ContainerBehaviour::Close();
}

void DoubleDoor::OnStartOpen() {
    // The partner's flag is false, so its own step does not call back. Its BeginMoving kills the
    // tweens on its transform, which has to happen before the leader starts new ones there.
    if (lastInteracted) Partner().OnStartOpen();
    ContainerBehaviour::OnStartOpen();
}

void DoubleDoor::OnAnimateOpen() {
    // Only door1's tween reports the end, as both take openTime; OnFinishAction passes it on to
    // the partner.
    FinishAfter(Tweens::RotateLocal(*door1, rotationOpenedDoor1, openTime).Eased(OpenEasing()));
    Tweens::RotateLocal(*door2, rotationOpenedDoor2, openTime).Eased(OpenEasing());
}

void DoubleDoor::OnEndOpen() {
    if (lastInteracted) Partner().OnEndOpen();
    ContainerBehaviour::OnEndOpen();
}

void DoubleDoor::OnStartClose() {
    if (lastInteracted) Partner().OnStartClose();
    ContainerBehaviour::OnStartClose();
}

void DoubleDoor::OnAnimateClose() {
    FinishAfter(Tweens::RotateLocal(*door1, rotationClosedDoor1, closeTime).Eased(CloseEasing()));
    Tweens::RotateLocal(*door2, rotationClosedDoor2, closeTime).Eased(CloseEasing());
}

void DoubleDoor::OnEndClose() {
    if (lastInteracted) Partner().OnEndClose();
    ContainerBehaviour::OnEndClose();
}

void DoubleDoor::OnFinishAction() {
    ContainerBehaviour::OnFinishAction();
    if (lastInteracted) Partner().OnFinishAction();
    // Cleared last: the partner has to be told first, or it would stay OPENING or CLOSING.
    lastInteracted = false;
}

void Drawer::Describe(Fields& fields) {
    ContainerBehaviour::Describe(fields);
    fields("openedPosition", openedPosition);
    fields("closedPosition", closedPosition);
    fields("axisType", axisType);
}

void Drawer::SetStartConfiguration() {
    // The other two coordinates stay as placed: at (1, 2, 0) with FORWARD, an openedPosition of
    // 0.4 gives (1, 2, 0.4).
    openedPositionV3 = closedPositionV3 = transform().localPosition();
    openedPositionV3[AxisIndex()] = openedPosition;
    closedPositionV3[AxisIndex()] = closedPosition;
    transform().SetLocalPosition(StartsOpen() ? openedPositionV3 : closedPositionV3);
    // The base version is not called, since it would turn the cut on for a locked drawer as well.
    SetCut(StartsOpen());
}

void Drawer::OnAnimateOpen() {
    FinishAfter(Tweens::MoveLocal(transform(), openedPositionV3, openTime).Eased(OpenEasing()));
}

void Drawer::OnAnimateClose() {
    FinishAfter(Tweens::MoveLocal(transform(), closedPositionV3, closeTime).Eased(CloseEasing()));
}

void VerticalDoor::Describe(Fields& fields) {
    ContainerBehaviour::Describe(fields);
    fields("positionOpened", positionOpened);
    fields("positionClosed", positionClosed);
    fields("objectToDisableDuringAnimation", objectToDisableDuringAnimation);
    fields("needToDisableDuringAnimation", needToDisableDuringAnimation);
    fields("timeToDisable", timeToDisable);
    fields("timeToEnable", timeToEnable);
    fields("shakeVector", shakeVector);
}

void VerticalDoor::SetStartConfiguration() {
    ContainerBehaviour::SetStartConfiguration();
    transform().SetLocalPosition(StartsOpen() ? positionOpened : positionClosed);
}

void VerticalDoor::Interact() {
    if (state == CLOSED_WITH_KEY) {
        // A shake begun in the middle of another would leave the door askew.
        Tweens::Kill(transform());
        Tweens::Shake(transform(), 0.5f, shakeVector);
    }
    ContainerBehaviour::Interact();
}

void VerticalDoor::CompleteInteract() {
    // Set first so that Interact takes the Open branch, with no rattle and no key used.
    state = CLOSED;
    ContainerBehaviour::CompleteInteract();
    Interact();
}

void VerticalDoor::OnAnimateOpen() {
    FinishAfter(Tweens::MoveLocal(transform(), positionOpened, openTime).Eased(OpenEasing()));
    ShowObjectLater(false, timeToDisable);
}

void VerticalDoor::OnAnimateClose() {
    FinishAfter(Tweens::MoveLocal(transform(), positionClosed, closeTime).Eased(CloseEasing()));
    ShowObjectLater(true, timeToEnable);
}

void VerticalDoor::ShowObjectLater(bool shown, float seconds) {
    if (!needToDisableDuringAnimation) return;
    // Reversing the door drops the change still waiting: a hide due at 2 seconds is gone if Close
    // comes at 1. This cancels every delayed call of the component, not just ShowObject.
    CancelAllCalls();
    CallLater("ShowObject", seconds, [this, shown] { objectToDisableDuringAnimation->SetActive(shown); });
}

}  // namespace Game
