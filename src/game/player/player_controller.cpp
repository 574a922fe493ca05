/*
 * Moves the player's body from input and keeps the posture, step noise, hiding and chase state
 * that go with it. The late update moves the body, looks for the start of a chase, and returns a
 * body that fell too low to its arrival point. canMove gates movement, while onLadder, onCar and
 * jumping choose its form. Contacts leave a surface tag that later decides how a step sounds and
 * what the enemy hears. A chase is noticed by the frame check, then watched by a routine until
 * ForgetChase. PlaceAt must come before InitializeOnStartScene, which records the arrival point.
 */
#include "game/player/player_controller.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/music_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/camera_move_animation.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/markers.h"
#include "game/player/player_interaction.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/joystick.h"

namespace Game {
namespace {

constexpr float standingSpeed = 4;
constexpr float crouchedSpeed = 1.5f;
constexpr float ladderSpeed = 2;
constexpr float standingStep = 0.35f;
constexpr float crouchedStep = 0.25f;
constexpr float postureShift = 0.5f;
constexpr float headroom = 1;
constexpr float cameraSharePerFrame = 0.2f;
// Measured from the middle of the gaze to one side, so the whole cone is twice as wide.
constexpr float noticeAngle = 60;
constexpr float secondsToShakeOff = 10;

// A surface that is not listed gives an empty name, which the caller takes as a silent step.
SoundName StepSoundOn(std::string_view surfaceTag) {
    if (surfaceTag == "HardSurface") return "hardSurface_step";
    if (surfaceTag == "StonesFloor") return "stones_step";
    if (surfaceTag == "Grass") return "grass_step";
    return {};
}

}  // namespace

void PlayerCollider::Describe(Fields& fields) {
    CharacterController::Describe(fields);
    fields.Required("head", head_);
}

void PlayerCollider::OnEnable() {
    CharacterController::OnEnable();
    head_->SetEnabled(true);
}

void PlayerCollider::OnDisable() {
    CharacterController::OnDisable();
    if (head_) head_->SetEnabled(false);
}

void PlayerController::Describe(Fields& fields) {
    fields.Required("mainCam", mainCam);
    fields.Required("childCam", childCam);
    fields.Required("eyes", eyes);
    fields.Required("feetPosition", feetPosition);
    fields.Required("carryingItemPosition", carryingItemPosition);
    fields("techo", techo);
    fields("mobileInput", mobileInput);
    fields("gravity_factor", gravity_factor);
    fields("velocityByJoystickVertical", velocityByJoystickVertical);
    fields("velocityByJoystickHorizontal", velocityByJoystickHorizontal);
    fields("forceByDistance", forceByDistance);
    fields("joystickMaxForce", joystickMaxForce);
    fields("pushItemsFactor", pushItemsFactor);
    fields("pushVeskFactor", pushVeskFactor);
}

void PlayerController::OnCreate() {
    // The newest player wins: an earlier one that persisted from another scene is destroyed before
    // this one takes its place.
    if (instance) instance->object().Destroy();
    instance = this;
    object().Persist();
    controller = object().Require<CharacterController>();
    distanceBetweenEyesAndFeet = eyes->position().y - transform().position().y;
}

void PlayerController::InitializeOnStartGame() {
    CameraMoveAnimation::instance->SetAnimationState(true);
    travellingWithItemName = PuzleItemName::NONE;
}

void PlayerController::InitializeOnStartScene() {
    object().Require<PlayerInteraction>().OnStartGameplay();
    CameraMoveAnimation::instance->SetAnimationState(true);
    controller->SetEnabled(true);
    canMove = true;
    isHidden = onLadder = onCar = jumping = false;
    // Taken from the transform as it stands, so the body must already have been placed in the map.
    arrivalPoint_ = transform().position();
    EmptyHand();

    // The hand is emptied first and filled from the travelling name afterwards. The name is then
    // cleared, so the same item is not handed out again at the next scene start.
    if (travellingWithItemName != PuzleItemName::NONE) {
        SetPuzleItemNameInHand(travellingWithItemName);
        GameUIManager::instance->CheckMunicion();
    }
    travellingWithItemName = PuzleItemName::NONE;
    UpdateStandUp(true);
    GameUIManager::instance->UpdateStandupSprite();
}

void PlayerController::OnFinalize() {
    canMove = isHidden = knowFollowedByEnemie = false;
    object().SetActive(false);
    CancelAllCalls();
    if (carryingItem) PackItemForTravel();
}

void PlayerController::PlaceAt(Vec3 point) {
    // The ray covers half a body above the point and half below. With height 1.2 and scale 1 it
    // starts 0.6 above and is 1.2 long; ground 0.3 under the point puts the centre 0.6 above that
    // ground, a lift of 0.3. With no hit on the techo layers the point is used as given.
    const float halfHeight = controller->height() * transform().scale().y / 2;
    const Vec3 above = point + Axis::up * halfHeight;
    if (const auto ground = Physics::Raycast(above, -Axis::up, 2 * halfHeight, techo)) {
        point = ground->point + Axis::up * halfHeight;
    }
    transform().SetPosition(point);
}

float PlayerController::EyeHeight(bool standing) const {
    // The feet offsets are negative, so subtracting them adds: 1.1 + 0.6 = 1.7 standing and 0.5 +
    // 0.15 = 0.65 crouched, before scaling.
    const float local = standing ? height_eyes_standup - height_feet_standup : height_eyes_crawl - height_feet_crawl;
    return local * transform().scale().y;
}

void PlayerController::OnLateUpdate() {
    PlayerMove();
    CheckEnemieChasing();
    if (transform().position().y < lowestHeight) PlaceAt(arrivalPoint_);
}

Vec2 PlayerController::MoveInput() const {
    Vec2 raw{0};
    if (!mobileInput) {
        raw = Input::MoveAxes();
    } else if (Joystick::instance) {
        // The handle's offset from its rest position is the input: 50 units with a maximum of 100
        // gives 0.5, which the curves then shape just as they shape the axes.
        raw = Vec2(Joystick::instance->transform().localPosition()) / joystickMaxForce;
    }
    return {velocityByJoystickHorizontal.Evaluate(raw.x), velocityByJoystickVertical.Evaluate(raw.y)};
}

void PlayerController::PlayerMove() {
    if (!canMove) {
        // Or a player stopped in mid-stride would bob, and be heard, all through a cut-scene.
        CameraMoveAnimation::instance->SetSpeedForAnimator(0);
        return;
    }

    const Vec2 input = MoveInput();
    const auto wayAlong = [&](Vec3 forward) {
        // Limits the length and not the two axes, so that full forward and full sideways, 1.41
        // together, are no faster than forward alone. Weaker input keeps its strength.
        return ClampLength(forward * input.y + transform().right() * input.x, 1);
    };

    movementSpeed = onLadder ? ladderSpeed : standup ? standingSpeed : crouchedSpeed;
    if (onLadder) {
        // On a ladder the direction comes from the look rig, so looking up and pressing forward
        // climbs. No gravity is applied here, or the player would slide down when letting go.
        const Vec3 look = SimpleSmoothMouseLook::instance->transform().forward();
        controller->Move(wayAlong(look) * movementSpeed * Time::Delta());
    } else if (onCar) {
        // Needs car to be set before onCar is.
        car->Move(input.x, input.y, input.y, 0);
    } else {
        Vec3 velocity = wayAlong(transform().forward()) * movementSpeed;
        // Replaces the vertical speed instead of adding to it, which gives a constant pull: 9.8
        // over a frame of 0.02 s is 0.196 down. It comes after the clamp, so falling takes nothing
        // from walking speed.
        if (!jumping) velocity.y = -gravity_factor;
        controller->Move(velocity * Time::Delta());
    }

    if (!isHidden && !onCar) EaseCameraToEyes();
    CameraMoveAnimation::instance->SetSpeedForAnimator(input.y);
}

void PlayerController::EaseCameraToEyes() {
    // UpdateStandUp moves the eyes in one jump; following them by a share at a time is what makes
    // the view glide between postures.
    mainCam->SetPosition(glm::mix(mainCam->position(), eyes->position(), EaseShare(cameraSharePerFrame)));
}

void PlayerController::UpdateStandUp(bool set) {
    // The collider grows and shrinks about its middle. It moves while it is small, so that it is never in the floor.
    const bool changes = set != standup;
    // At scale 1, growing from 0.4 to 1.2 pushes the bottom down by 0.4, so a lift of 0.5 leaves
    // it 0.1 above where it was. When the posture stays the same both shifts are skipped, but the
    // sizes below are still written.
    if (changes && set) controller->Move(Axis::up * postureShift);

    feetPosition->SetLocalPosition({0, set ? height_feet_standup : height_feet_crawl, 0});
    eyes->SetLocalPosition({0, set ? height_eyes_standup : height_eyes_crawl, 0});
    controller->SetHeight(set ? height_standup : height_crawl);
    controller->stepOffset = set ? standingStep : crouchedStep;

    if (changes && !set) controller->Move(-Axis::up * postureShift);
    standup = set;
}

void PlayerController::SwitchStandUp() {
    // Crouching needs no room, so the ceiling is tested only on the way up. A blocked player stays
    // crouched.
    if (standup || CanStandup()) UpdateStandUp(!standup);
}

bool PlayerController::CanStandup() const {
    return !Physics::Raycast(transform().position(), Axis::up, headroom, techo);
}

void PlayerController::StopCar() {
    car->Move(0, 0, 0, 0);
}

void PlayerController::PlayStepSoundBySurface(float speed) {
    const SoundName sound = StepSoundOn(lastSurfaceTag);
    if (sound.empty()) return;

    // Crouching halves what is heard and also what is reported to the enemy: a speed of 0.8 gives
    // 0.4 for both.
    const float loudness = standup ? speed : speed / 2;
    Audio::PlayAt(sound, feetPosition->position(), loudness);
    VeskBehaviour::ReportNoise(feetPosition->position(), loudness, lastSurfaceTag);
}

void PlayerController::OnCharacterHit(const CharacterHit& hit) {
    const std::string& tag = hit.collider.tag();

    RigidBody* body = hit.collider.body();
    // Contacts at or below the feet are left out, so the body being stood on gets no push.
    // Kinematic bodies are not pushed either.
    if (body && !body->isKinematic() && hit.point.y > feetPosition->position().y) {
        if (tag == "Pushable") body->AddVelocityAt(transform().forward() * pushItemsFactor, hit.point);
        if (tag == "Vesk") body->AddVelocityAt(transform().forward() * pushVeskFactor, hit.point);
    }

    if (hit.collider.object().Get<ReachFloorTrigger>() &&
        TutorialController::IsAtStep(TutorialStepName::GET_OUT_WINDOW)) {
        TutorialController::instance->OnEndStep(TutorialStepName::GET_OUT_WINDOW);
        // Switched off once the step is done, so that further contacts do not end it again.
        hit.collider.object().SetActive(false);
    }

    // Written on each hit, so the next step sounds like whatever the body touched last.
    lastSurfaceTag = tag;
}

void PlayerController::OnTriggerEnter(Collider& other) {
    if (auto* zone = other.object().Get<WayPointsZoneBehaviour>()) OnEnterNewZone(*zone);
}

void PlayerController::OnEnterNewZone(WayPointsZoneBehaviour& zone) {
    currentZone = zone;
    zone.OnPlayerEntered();
}

bool PlayerController::EnemieInFOV() const {
    const Ref<VeskBehaviour> vesk = VeskBehaviour::instance;
    // A true result also means that the enemy exists. CheckEnemieChasing and the chase routine
    // rely on this and call here before they use the instance. Only the angle is judged; walls are
    // left to canSeePlayer.
    if (!vesk || vesk->ghost) return false;
    return AngleBetween(eyes->forward(), vesk->eyesTrans->position() - eyes->position()) <= noticeAngle;
}

void PlayerController::CheckEnemieChasing() {
    if (knowFollowedByEnemie || !EnemieInFOV()) return;
    const VeskBehaviour& vesk = *VeskBehaviour::instance;
    // The player has to face the enemy as well as be followed and seen by it, so a pursuer behind
    // the player's back does not start the chase music.
    if (vesk.canSeePlayer && vesk.state == VeskState::FOLLOWING_PLAYER) OnStartChasing();
}

void PlayerController::OnStartChasing() {
    secondsWithoutKnowingEnemieChasing = 0;
    // Closes the check in CheckEnemieChasing, so a second watching routine is not started while
    // this one runs.
    knowFollowedByEnemie = true;
    lastPersecutionTime = static_cast<float>(Time::Now());
    MusicManager::instance->OnStartChaseMusic();
    chaseWatch_ = StartRoutine(UpdateEnemieChasingState());
}

Routine PlayerController::UpdateEnemieChasingState() {
    while (true) {
        co_await WaitSeconds(1);
        if (EnemieInFOV() && VeskBehaviour::instance->canSeePlayer) {
            // The enemy is in plain view and no longer following, so the chase ends at once,
            // without waiting for the count.
            if (VeskBehaviour::instance->state != VeskState::FOLLOWING_PLAYER) break;
            secondsWithoutKnowingEnemieChasing = 0;
        } else if (++secondsWithoutKnowingEnemieChasing > secondsToShakeOff) {
            break;
        }
    }
    // Ends up stopping this routine's own handle, so it has to stay the last statement.
    OnFinishChasing();
}

void PlayerController::OnFinishChasing() {
    MusicManager::instance->OnFinishChaseMusic();
    ForgetChase();
}

void PlayerController::OnStopChasingMusic() {
    MusicManager::instance->OnStopChaseMusic();
    ForgetChase();
}

void PlayerController::ForgetChase() {
    secondsWithoutKnowingEnemieChasing = 0;
    chaseWatch_.Stop();
    knowFollowedByEnemie = false;
}

void PlayerController::OnEnterHiddingPlace(HiddingPlaceBehaviour& place) {
    currentHiddingPlace = place;
    isHidden = true;
    // Makes PlayerMove return early, which also leaves the camera to the look rig while the player
    // hides.
    canMove = false;
    GamePlayController::instance->OnPlayerHide();
    CameraMoveAnimation::instance->SetAnimationState(false);

    if (const Ref<VeskBehaviour> vesk = VeskBehaviour::instance) {
        // Being seen on the way in is settled before the controller goes off and the view moves.
        // Otherwise the flag is cleared, so that an earlier sighting does not count for this
        // hiding place.
        if (vesk->canSeePlayer && vesk->PlayerInFOV()) {
            vesk->OnSawPlayerHidding();
        } else {
            vesk->sawPlayerHiding = false;
        }
    }

    controller->SetEnabled(false);
    SimpleSmoothMouseLook::instance->OnEnterHiddingPlace(place);
    if (Joystick::instance) Joystick::instance->Reset();
}

void PlayerController::OnExitHiddingPlace(HiddingPlaceBehaviour& place) {
    SimpleSmoothMouseLook::instance->OnExitHiddingPlace(place);
    isHidden = false;
    canMove = true;
    controller->SetEnabled(true);
    if (VeskBehaviour::instance) VeskBehaviour::instance->sawPlayerHiding = false;
    GamePlayController::instance->OnPlayerUnHide();
    CameraMoveAnimation::instance->SetAnimationState(true);
    // MoveInput reads the handle's offset directly, so an old one would set the player walking as
    // soon as canMove is back.
    if (Joystick::instance) Joystick::instance->Reset();
}

}  // namespace Game
