/*
 * Puts Vesk out of action and brings him back. Sleep and an ordinary head hit both end in GetUp,
 * which plays the rising clip and queues MoveOn to choose the next state from lastTarget. A
 * knock-out goes another way: StartRagdoll hands the bones to physics, and FinishRagDoll waits,
 * rebuilds the standing pose and restarts the senses. Delayed calls are queued under names, and
 * those names are also how other methods find out which phase he is in.
 */
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/player/player_controller.h"
#include "game/ui/messages_manager.h"

namespace Game {
namespace {

constexpr float toastSeconds = 10;
constexpr float settleSeconds = 0.3f;
constexpr float getUpFadeSeconds = 0.2f;
constexpr float paintKnockOutDelay = 2;
constexpr float knockOutSeconds = 60;
constexpr float floorSearchMetres = 1;
constexpr float kartKnockOutSpeed = 12;  // km/h
constexpr float kartPainSpeed = 6;
// Metres a second, for each metre that a bone is above his feet or beside his spine.
constexpr float toppleRate = 1.2f;
constexpr float sprawlRate = 10;

// Rounds down, so a draw of 7.8 from 6 to 10 gives 7 seconds.
float WholeSeconds(float least, float most) {
    return std::floor(Random::Range(least, most));
}

}  // namespace

void VeskBehaviour::FallAsleep() {
    SetMoving(false);
    controller().SetEnabled(false);
    // Entering sleep again while the waking call is queued neither prolongs the sleep nor repeats
    // the message.
    if (IsCallPending("FinishSleeping")) return;
    if (lastWaypoint) {
        Tweens::Move(transform(), lastWaypoint->transform().position(), settleSeconds);
        Tweens::Rotate(transform(), lastWaypoint->transform().euler(), settleSeconds);
    }
    // He perceives nothing from now on, and the player's hiding and music go by these.
    canSeePlayer = playerInFov = false;
    Say("vesk_talk_sleep");
    MessagesManager::instance->ShowLocalizedMessage("message_sleep_vesk", toastSeconds);
    SetAnimation(VeskAnimation::SLEEP);
    CallLater("SnoreSound", Random::Range(5.0f, 10.0f), &VeskBehaviour::SnoreSound);
    CallLater("FinishSleeping", WholeSeconds(30, 45), &VeskBehaviour::FinishSleeping);
}

// The first snore comes 5 to 10 seconds into the sleep. Each one has an even chance of queueing
// another, so he may fall silent long before he wakes.
void VeskBehaviour::SnoreSound() {
    if (state != VeskState::SLEEP) return;
    Say("vesk_snore");
    if (Random::Chance(0.5f)) CallLater("SnoreSound", Random::Range(10.0f, 15.0f), &VeskBehaviour::SnoreSound);
}

void VeskBehaviour::WakeForNoise() {
    // Set before the check below, because MoveOn reads it only once he is up. A noise heard while
    // he is rising can therefore still redirect him.
    lastTarget = VeskTarget::NOISE;
    // If he is already getting up, he only needs to know where to go.
    if (IsCallPending("MoveAfterSleep")) return;
    // FinishSleeping runs right now, and the queued call would make him get up a second time.
    CancelCall("FinishSleeping");
    FinishSleeping();
}

// The state is still SLEEP while he rises. The pending MoveAfterSleep is what tells rising from
// sleeping, and MoveOn is what leaves the state.
void VeskBehaviour::FinishSleeping() {
    CancelCall("SnoreSound");
    Audio::Stop("vesk_snore");
    Say("vesk_talk_awake");
    GetUp("end_sleep", "MoveAfterSleep");
}

void VeskBehaviour::Stagger() {
    SetMoving(false);
    if (IsCallPending("FinishHit")) return;
    SetAnimation(VeskAnimation::HIT);
    // Paint queues no FinishHit: he staggers for two seconds, then collapses, and FinishRagDoll
    // takes care of the recovery.
    if (lastHitTag == "BolaPintura") {
        CallLater("StartRagdoll", paintKnockOutDelay, &VeskBehaviour::StartRagdoll);
    } else {
        CallLater("FinishHit", WholeSeconds(6, 10), &VeskBehaviour::FinishHit);
    }
}

void VeskBehaviour::FinishHit() {
    GetUp("end_hit", "MoveAfterHit");
}

// Holds him in place while the clip plays. The controller is switched on again here because
// FallAsleep switched it off. The name in nextCall differs for sleep and hit, so that WakeForNoise
// can ask about the one it cares about.
void VeskBehaviour::GetUp(std::string_view animatorState, const std::string& nextCall) {
    canMove = false;
    controller().SetEnabled(true);
    maxSpeed = 0;
    anim->CrossFade(animatorState, getUpFadeSeconds);
    CallLater(nextCall, anim->currentStateLength(), &VeskBehaviour::MoveOn);
}

void VeskBehaviour::MoveOn() {
    if (lastTarget == VeskTarget::NOISE) {
        HeadFor(lastNoisePosition, VeskState::FOLLOWING_LAST_HEARD_POSITION);
    } else {
        ChangeState(VeskState::IDLE);
    }
}

void VeskBehaviour::CryOut() {
    Audio::StopBus("VESK");
    Say("vesk_pain");
}

// While he is DEAD or in HIT further hits are ignored, so lastHitTag keeps the hit that started
// the stagger. Crouched, catching the player or climbing, he cries out and remembers the tag but
// carries on.
void VeskBehaviour::OnGetHit(const std::string& tag) {
    if (state == VeskState::DEAD || state == VeskState::HIT) return;
    CryOut();
    lastHitTag = tag;
    if (IsCrouched() || state == VeskState::ATTACK) return;
    if (state == VeskState::SLEEP) {
        WakeForNoise();
    } else if (!IsClimbing()) {
        ChangeState(VeskState::HIT);
    }
}

void VeskBehaviour::OnGetBodyHit() {
    if (state == VeskState::DEAD || state == VeskState::HIT) return;
    CryOut();
    // A stray shot must not call off a catch.
    if (ghost || !player || state == VeskState::FOLLOWING_PLAYER || state == VeskState::ATTACK) return;
    if (state == VeskState::SLEEP) {
        // Asleep he has no collider to walk with, so he has to get up first.
        lastNoisePosition = player->feetPosition->position();
        WakeForNoise();
    } else {
        StartFollowingLastSeenPosition();
    }
}

// Reached from the bones as well as from his walking collider. At 13 km/h he is knocked out, at 8
// he only cries out, and at 6 or less nothing happens. During a catch even a fast kart has no
// effect.
void VeskBehaviour::OnTouchKart() {
    if (!player || !player->onCar || !player->car || state == VeskState::DEAD) return;
    const float speed = player->car->currentSpeed();
    if (speed > kartKnockOutSpeed) {
        if (state == VeskState::ATTACK) return;
        Log::Info("Has atropellado a Vesk a {} de velocidad", speed);
        StartRagdoll();
    } else if (speed > kartPainSpeed) {
        Say("vesk_pain");
    }
}

void VeskBehaviour::Wear(SceneObject& mark) {
    constexpr float shrink = 0.5f;
    constexpr float headSlack = 0.07f;
    constexpr float standOff = 0.2f;
    constexpr float reach = 0.8f;
    Transform& pose = mark.transform();
    // Starts 0.2 m in front of the mark and looks back through it, reaching 0.6 m behind it. A
    // mark with no bone in that span is destroyed.
    const auto body = Physics::Raycast(pose.position() + pose.forward() * standOff, -pose.forward(), reach,
                                       LayerMask::Of({"VeskBone"}));
    if (!body) return mark.Destroy();
    mark.SetParent(&body->collider->object());
    // The collider of his head is generous, to take in the hat.
    const float slack = body->collider->object().Get<HeadBehaviour>() ? headSlack : 0;
    pose.SetPosition(body->point - body->normal * slack);
    pose.SetLocalScale(pose.localScale() * shrink);
    mark.Destroy(knockOutSeconds);
}

// Must run while he is in his standing pose, since RestoreFromDead returns the bones to exactly
// what is stored here. It also makes them kinematic, which StartRagdoll takes as the sign that a
// bone has yet to be released.
void VeskBehaviour::UpdateRagDollInfo() {
    for (RagDollItem& bone : ragdollJoints) {
        bone.localpos = bone.rb->transform().localPosition();
        bone.localeuler = bone.rb->transform().localEuler();
        bone.solidWhenUp = bone.rb->object().Require<Collider>().enabled();
        bone.rb->SetKinematic(true);
    }
}

// Switches the whole pair of layers, not just this figure's own bones.
void VeskBehaviour::SetPlayerCollisionWithBones(bool collision) {
    Physics::SetLayersCollide(Layer::Named("VeskBone"), Layer::Named("Player"), collision);
}

void VeskBehaviour::StartRagdoll() {
    if (state == VeskState::ATTACK) return;
    // If he is already DEAD, sleepTime is left as it was and sets the length of the wait below.
    if (state != VeskState::DEAD) sleepTime = knockOutSeconds;
    Audio::StopSoundsOf(transform());
    if (player && player->knowFollowedByEnemie) player->OnStopChasingMusic();
    if (state != VeskState::HIT) Audio::PlayAt("hit_strong", transform());
    MessagesManager::instance->ShowLocalizedMessage("message_hit_vesk", toastSeconds);
    // A running animator would go on posing the bones against the physics.
    anim->SetEnabled(false);
    Tweens::Kill(transform());
    canMove = false;
    ClearPath();
    // Has to come before FinishRagDoll is started below, so that the recovery is not stopped along
    // with the rest.
    StopEverything();
    state = VeskState::DEAD;
    canSeePlayer = playerInFov = false;
    controller().SetEnabled(false);
    for (const RagDollItem& bone : ragdollJoints) {
        // Bones that are already loose get no second push.
        if (!bone.rb->isKinematic()) continue;
        bone.rb->object().Require<Collider>().SetEnabled(true);
        bone.rb->SetKinematic(false);
        // Backwards, the more the higher the bone, and limbs outwards, or he would fold up on the spot.
        const Vec3 place = transform().ToLocal(bone.rb->transform().position());
        // A bone 1.5 m up and 0.2 m to the side leaves at 1.8 m/s backwards and 2 m/s outwards.
        bone.rb->SetVelocity(transform().rotation() * Vec3(sprawlRate * place.x, 0, -toppleRate * place.y));
    }
    SetPlayerCollisionWithBones(true);
    StartRoutine(FinishRagDoll(sleepTime));
}

Routine VeskBehaviour::FinishRagDoll(float seconds) {
    co_await WaitSeconds(seconds);
    RestoreFromDead();
    lastDoor = nullptr;
    sawPlayerHiding = false;
    StartSenses();
    // Replaces the idle clip that RestoreFromDead has just set. Crouched, he stays in the
    // crouching idle.
    if (!IsCrouched()) anim->Play("get_up");
}

void VeskBehaviour::RestoreFromDead() {
    // Read before anything is put back: the bones have moved away from the transform, and the
    // first joint stands for where he lies.
    const Vec3 hips = ragdollJoints.at(0).rb->transform().position();
    const auto& map = VeskSceneController::instance;
    // With no floor within a metre below he goes to a random start position of the map, and with
    // none of those he stays where his transform was.
    if (const auto floor = Physics::Raycast(hips, -Axis::up, floorSearchMetres, layersToCheckDoors)) {
        transform().SetPosition(floor->point);
    } else if (map && !map->startPositions.empty()) {
        transform().SetPosition(Random::Pick(map->startPositions)->position());
    }
    // The stored poses are local, so they are put back after the transform has moved. Each body is
    // made kinematic first, so physics no longer drives it.
    for (const RagDollItem& bone : ragdollJoints) {
        bone.rb->SetKinematic(true);
        bone.rb->object().Require<Collider>().SetEnabled(bone.solidWhenUp);
        bone.rb->transform().SetLocalEuler(bone.localeuler);
        bone.rb->transform().SetLocalPosition(bone.localpos);
    }
    SetPlayerCollisionWithBones(false);
    controller().SetEnabled(true);
    anim->SetEnabled(true);
    // His collider left any ladder's volume without an exit, and the call that frees his posture was cancelled.
    onLadder = false;
    canChangeStandupState = true;
    SetAnimation(VeskAnimation::IDLE);
}

void HeadBehaviour::OnCollisionEnter(const Collision& collision) {
    const std::string& tag = collision.other.tag();
    if (tag != "PuzleItem" && tag != "BolaPintura" && tag != "Piedra" && tag != "Balon") return;
    if (auto* vesk = object().GetAbove<VeskBehaviour>()) vesk->OnGetHit(tag);
}

void VeskBoneBehaviour::Describe(Fields& fields) {
    fields.Required("vesk", vesk);
}

void VeskBoneBehaviour::OnCollisionEnter(const Collision& collision) {
    if (collision.other.tag() == "Kart") vesk->OnTouchKart();
}

}  // namespace Game
