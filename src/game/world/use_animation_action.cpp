/*
 * Moves the player between two points, by an animation or by a jump, and helps to place a
 * cutscene's poses. UseAnimationAction picks a way by the player's distance and hands it to
 * GamePlayController, with OnStartAnimation and OnEndAnimation marking the bounds of the action.
 * CutSceneHelper borrows its own object as a marker and needs Init before EndCutScene, which
 * restores what Init saved. JumpAction drives the player's transform itself, in a routine, with
 * the player's controller disabled meanwhile.
 */
#include "game/world/use_animation_action.h"

#include "engine/animation/tween.h"
#include "game/flow/game_play_controller.h"
#include "game/player/player_controller.h"

namespace Game {
namespace {

float DistanceFromPlayer(const Transform& point) {
    return glm::distance(PlayerController::instance->transform().position(), point.position());
}

Transform* FindPlayerCam() {
    if (SceneObject* camera = Scenes::FindObject("PlayerCam")) return &camera->transform();
    Log::Error("No se ha encontrado la camara PlayerCam");
    return nullptr;
}

}  // namespace

void AnimationActionData::Describe(Fields& fields) {
    fields("parent", parent);
    fields.Required("startPoint", startPoint);
    fields.Required("endPoint", endPoint);
    fields.Required("actionAnimation", actionAnimation);
}

void UseAnimationAction::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields("actionAnimationName", actionAnimationName);
    fields.Required("forwardAnimation", forwardAnimation);
    fields("reverseAnimation", reverseAnimation);
}

void UseAnimationAction::Initialize() {
    for (AnimationActionData* way : {&forwardAnimation, &reverseAnimation}) {
        // A way without a start point keeps a null parent, as the optional reverse way may.
        if (!way->parent) way->parent = way->startPoint;
    }
    CataloguedItem::Initialize();
}

void UseAnimationAction::Interact() {
    Log::Info("Interact with animation action {}", object().name);
    GamePlayController::instance->OnDoAnimationAction(*this, GetCurrentAnimation());
}

const AnimationActionData& UseAnimationAction::GetCurrentAnimation() const {
    // Without a reverse start point the action is one-way. Otherwise the nearer start wins: at 1 m
    // from the forward start and 4 m from the reverse one, the player goes forward. A tie goes to
    // reverse.
    const bool forward = !reverseAnimation.startPoint || DistanceFromPlayer(*forwardAnimation.startPoint) <
                                                             DistanceFromPlayer(*reverseAnimation.startPoint);
    return forward ? forwardAnimation : reverseAnimation;
}

void UseAnimationAction::OnStartAnimation() {
    interactionAvailable = false;
    GamePlayController::instance->OnStartAnimationAction(*this);
    if (actionAnimationName == ActionAnimationName::WINDOW_ROPE_TRANSITION)
        PlayerController::instance->onLadder = false;
}

void UseAnimationAction::OnEndAnimation() {
    interactionAvailable = true;
    GamePlayController::instance->OnEndAnimationAction(*this);
}

void UseAnimationAction::OnMakeItAvailable() {
    object().SetActive(true);
    interactionAvailable = true;
}

void UseAnimationAction::PreviewFrom(const Transform& point) {
    Transform* camera = FindPlayerCam();
    if (!camera) return;
    // There is room for one saved pose, so restore the camera before previewing from another
    // point; a second call would save the first preview's pose.
    cameraPositionTemp = camera->position();
    cameraEulerTemp = camera->euler();
    camera->SetPose(point.position(), point.rotation());
    Log::Info("Cam ready for edit animation");
}

void UseAnimationAction::SetCameraToDefaultPositionAndRotation() const {
    Transform* camera = FindPlayerCam();
    if (!camera) return;
    camera->SetPose(cameraPositionTemp, FromEuler(cameraEulerTemp));
    Log::Info("The Cam is now as default");
}

bool CutSceneHelper::HasCutScene() {
    if (!cutscene) {
        Log::Info("Debes asignar un componente UseAnimationAction para obtener la informacion");
        // The zeroes keep the values of an earlier cutscene from being taken for current ones.
        startLocalPosition = startLocalForward = endLocalPosition = endLocalForward = Vec3(0);
        return false;
    }
    if (!cutscene->forwardAnimation.startPoint || !cutscene->forwardAnimation.endPoint) {
        Log::Info("Debes asignar una posicion de inicio y final para obtener la información");
        return false;
    }
    return true;
}

void CutSceneHelper::Init() {
    defaultPosition = transform().position();
    defaultRotation = transform().rotation();
    siblingIndex = object().SiblingIndex();
    initialized = true;
}

void CutSceneHelper::StartCutScene() {
    if (!HasCutScene()) return;
    cutSceneStarted = true;
    // Remembered so that EndCutScene can put back an object that was inactive before.
    cutSceneEnabledOnStart = cutscene->object().activeSelf();
    cutscene->object().SetActive(true);
}

void CutSceneHelper::EndCutScene() {
    if (!HasCutScene()) return;
    cutSceneStarted = false;
    object().SetParent(nullptr);
    // The index is applied after detaching, so it counts among the root objects. The pose also
    // comes after, since it is the world pose that Init took.
    object().SetSiblingIndex(siblingIndex);
    transform().SetPose(defaultPosition, defaultRotation);
    cutscene->object().SetActive(cutSceneEnabledOnStart);
}

void CutSceneHelper::GoTo(AnimationActionData UseAnimationAction::* way, bool end) {
    if (!HasCutScene()) return;
    const AnimationActionData& points = (*cutscene).*way;
    const Transform& point = end ? *points.endPoint : *points.startPoint;
    // Both ends are measured under the start point, so that their local values share one frame.
    // With an upright, unscaled start, an end 2 m straight above it gives an endLocalPosition of
    // (0, 2, 0).
    object().SetParent(&points.startPoint->object());
    transform().SetPose(point.position(), point.rotation());
    (end ? endLocalPosition : startLocalPosition) = transform().localPosition();
    (end ? endLocalForward : startLocalForward) = transform().localRotation() * Axis::forward;
}

void JumpAction::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields.Required("p1", p1);
    fields.Required("p2", p2);
    fields("jumpHeight", jumpHeight);
    fields("jumpDuration", jumpDuration);
    fields("fixHeightToPlayer", fixHeightToPlayer);
}

void JumpAction::Interact() {
    // The exchange sets the flag and tests its old value in one step, so using the item again
    // during a jump starts no second routine. Jump clears it at its end.
    if (!std::exchange(interacting, true)) StartRoutine(Jump());
}

Routine JumpAction::Jump() {
    constexpr float nearEnough = 0.5f;
    constexpr float runUpSeconds = 0.25f;

    const Ref<PlayerController> player = PlayerController::instance;
    const Ref<Transform> start = DistanceFromPlayer(*p1) < DistanceFromPlayer(*p2) ? p1 : p2;
    const Ref<Transform> target = DistanceFromPlayer(*p1) > DistanceFromPlayer(*p2) ? p1 : p2;

    player->jumping = true;
    Log::Info("On Jump Start");
    co_await WaitSeconds(0.1f);
    // Disabled so that the tweens alone move the player; it stays off until the landing.
    player->controller->SetEnabled(false);

    const Vec3 from = player->transform().position();
    if (fixHeightToPlayer) {
        // This moves the points themselves, and they stay moved for later jumps. With the player
        // at height 0.9, a point at 1.2 drops to 0.9. The target's position is read after this, so
        // the landing is level with the take-off.
        for (Transform* end : {p1.get(), p2.get()}) end->SetPosition(Flat(end->position()) + Axis::up * from.y);
    }
    if (DistanceFromPlayer(*start) > nearEnough) {
        // The run-up covers only half the way: from 2 m off, the player takes off 1 m from the
        // start point. Within 0.5 m there is none.
        co_await Tweens::Move(player->transform(), (from + start->position()) / 2.0f, runUpSeconds).Eased(Ease::LINEAR);
    }

    player->controller->SetHeight(player->height_crawl);
    co_await Tweens::Jump(player->transform(), target->position(), jumpHeight, jumpDuration);
    // The height follows the stance held on landing, so a crawling player is not stood up, and it
    // is set before the controller is enabled again.
    player->controller->SetHeight(player->standup ? player->height_standup : player->height_crawl);
    player->controller->SetEnabled(true);
    player->jumping = false;
    interacting = false;
}

}  // namespace Game
