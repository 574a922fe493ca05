/*
 * Turns the view from drags and the mouse, and moves the camera rig when something else takes
 * charge of it. DoOrbit only changes the desired yaw and pitch; OnLateUpdate eases the camera
 * towards them and turns the body at once. Hiding, the kart and LookVesk pose the rig directly and
 * clear canLook, which stops both; LookLevelFromEyes or StartCamera gives control back. Before
 * that, the desired angles must match the new pose, or the camera would swing back to the old
 * ones.
 */
#include "game/player/simple_smooth_mouse_look.h"

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/kart_controller.h"

namespace Game {
namespace {

/// The frame rate for which the feel was tuned.
constexpr int tunedRate = 60;
constexpr float turnSharePerFrame = 20.0f / tunedRate;
/// A mouse pixel counts for less than a finger's: 0.12 degrees at the default sensitivity.
constexpr float mouseGain = 0.48f;
constexpr float heightAboveSeat = 1;

Vec3 AboveKartSeat() {
    return KartController::instance->playerPosition->position() + Axis::up * heightAboveSeat;
}

}  // namespace

// Compounds the share over the time passed, so the easing looks alike at different frame rates: a
// share of 1/3 over one frame at 30 a second gives 1 - (2/3)^2 = 5/9, the same as two frames at
// 60. A delta of 0 gives 0.
float EaseShare(float sharePerFrame) {
    return 1 - std::pow(1 - sharePerFrame, Time::Delta() * tunedRate);
}

void SimpleSmoothMouseLook::Describe(Fields& fields) {
    fields.Required("player", player);
    fields.Required("camTransform", camTransform);
    fields("invertY", invertY);
}

void SimpleSmoothMouseLook::OnCreate() {
    // The newest rig wins: the one kept from an earlier scene goes, since two would both turn the
    // player.
    if (instance) instance->object().Destroy();
    instance = this;
    object().Persist();
    mCam = object().GetBelow<Camera>();
}

void SimpleSmoothMouseLook::OnStart() {
    Screen::SetTargetFrameRate(tunedRate);
    UpdateSensibility();
}

void SimpleSmoothMouseLook::UpdateSensibility() {
    sensivityValue = GameManager::instance->sensibility;
}

void SimpleSmoothMouseLook::Initialize() {
    const Transform& eyes = *PlayerController::instance->eyes;
    transform().SetPose(eyes.position(), eyes.rotation());
    desiredX = player->euler().y;
    camTransform->SetEuler({desiredY, desiredX, 0});
}

void SimpleSmoothMouseLook::DoOrbit(Vec2 delta, bool /*pc*/) {
    const bool paused = Time::Delta() == 0;
    if (!canLook || paused) return;

    // The delta is already a distance, so the frame time has no part here; at the default
    // sensitivity of 15, a drag of 100 units turns by 25 degrees.
    const Vec2 turn = delta * sensivityValue / static_cast<float>(tunedRate);
    desiredX += turn.x;
    desiredY = glm::clamp(desiredY + (invertY ? turn.y : -turn.y), -pitchLimit, pitchLimit);
}

void SimpleSmoothMouseLook::OnLateUpdate() {
    if (!canLook) return;
    if (!PlayerController::instance->mobileInput && Input::CursorLocked()) {
        DoOrbit(Input::MouseDelta() * mouseGain, true);
    }

    // Angle by angle, so that a quick diagonal turn does not tilt the horizon.
    const Vec3 now = camTransform->euler();
    // desiredX is left to grow past 360, so the shortest way is taken: from 350 to 370 is 20
    // degrees.
    const Vec3 toGo{DeltaAngle(now.x, desiredY), DeltaAngle(now.y, desiredX), DeltaAngle(now.z, 0)};
    camTransform->SetEuler(now + toGo * EaseShare(turnSharePerFrame));
    player->SetEuler({0, desiredX, 0});
}

void SimpleSmoothMouseLook::OnStartOrbit(const PointerEvent&) {
    draging = true;
    if (!GameManager::instance->tutorialEnabled || lookTutorialDone) return;
    // Set before the delayed call, so that further drags within the second do not queue another.
    lookTutorialDone = true;
    CallLater("OnLookAroundOnTutorial", 1, &SimpleSmoothMouseLook::OnLookAroundOnTutorial);
}

void SimpleSmoothMouseLook::OnFinishOrbit(Vec2) {
    draging = false;
}

void SimpleSmoothMouseLook::OnLookAroundOnTutorial() {
    // A rig that came with a reload of the map hears its first drag long after that step.
    if (TutorialController::IsAtStep(TutorialStepName::LOOK_AROUND)) {
        TutorialController::instance->OnEndStep(TutorialStepName::LOOK_AROUND);
    }
}

void SimpleSmoothMouseLook::OnEnterHiddingPlace(const HiddingPlaceBehaviour& place) {
    canLook = false;
    transform().SetPosition(place.camPosition->position());
    transform().SetForward(place.camPosition->forward());
}

void SimpleSmoothMouseLook::OnExitHiddingPlace(const HiddingPlaceBehaviour& place) {
    // The body goes first, because the rig is then put at its eyes; the rig keeps the facing it
    // had inside.
    PlayerController::instance->PlaceAt(place.enemiePositionToDiscover->position());
    LookLevelFromEyes();
}

void SimpleSmoothMouseLook::LookLevelFromEyes() {
    transform().SetPosition(PlayerController::instance->eyes->position());
    // Yaw is read off the rig, so a caller must turn it the way the player should face before
    // calling.
    desiredX = transform().euler().y;
    desiredY = 0;
    canLook = true;
}

void SimpleSmoothMouseLook::StartKart() {
    canLook = false;
    PlayerController& body = *PlayerController::instance;
    // The controller is off before the body is moved and stays off for the ride; LeaveKart puts
    // the body in place before switching it on again.
    body.controller->SetEnabled(false);
    body.object().SetParent(&body.car->object());
    body.transform().SetPosition(AboveKartSeat());
    body.transform().SetLocalRotation(noRotation);

    object().SetParent(&KartController::instance->camPosition->object());
    transform().SetLocalPosition(Vec3(0));
    transform().SetLocalRotation(noRotation);
}

void SimpleSmoothMouseLook::LeaveKart() {
    PlayerController& body = *PlayerController::instance;
    body.onCar = false;
    body.object().Persist();
    body.transform().SetPosition(AboveKartSeat());
    body.controller->SetEnabled(true);

    object().Persist();
    transform().SetForward(KartController::instance->transform().forward());
    LookLevelFromEyes();
}

void SimpleSmoothMouseLook::OnEndAnimationAction(const Transform& endPoint) {
    object().Persist();
    transform().SetPosition(endPoint.position());
    transform().SetForward(endPoint.forward());
    desiredX = CheckAngle(transform().euler().y);
    // Euler angles run from 0 to 360, so a pitch of -10 reads as 350; unconverted, the next drag
    // would clamp it to 88.
    desiredY = CheckAngle(transform().euler().x);
}

void SimpleSmoothMouseLook::LookVesk() {
    canLook = false;
    transform().LookAt(VeskBehaviour::instance->eyesTrans->position());
    player->SetEuler({0, transform().euler().y, 0});
}

float SimpleSmoothMouseLook::CheckAngle(float angle) {
    return angle > 180 ? angle - 360 : angle;
}

float SimpleSmoothMouseLook::ClampAngle(float angle, float from, float to) {
    if (angle < 0) angle += 360;
    // With limits of -60 and 60, 350 stays, 200 goes to 300 and 100 goes to 60.
    return angle > 180 ? std::max(angle, from + 360) : std::min(angle, to);
}

}  // namespace Game
