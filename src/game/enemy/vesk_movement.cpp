/*
 * Turns a wish for an animation into a clip, a top speed and a collider size, and steers Vesk
 * through low gaps, ladders and doors. SetAnimation is where these meet: it looks up the gait for
 * the current posture, while UpdatePosture and UpdateLadder force their changes through it. A door
 * is held from CheckDoorInFront until LetGoOfDoor, and for part of that time its collider is a
 * trigger that he can walk through. Contacts from the character controller supply the surface that
 * the footsteps sound on.
 */
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/player/ladder_trigger_behaviour.h"
#include "game/world/doors.h"

namespace Game {
namespace {

constexpr float fadeSeconds = 0.2f;
constexpr float scareFadeSeconds = 1;
constexpr float extremeCrawlSpeed = 1.5f;
constexpr float pushSpeed = 0.15f;

constexpr float postureHoldSeconds = 2;
constexpr float headroomMetres = 1.5f;
constexpr float lintelSearchMetres = 0.8f;
constexpr float gapHeight = 0.4f;
constexpr float gapSearchMetres = 1.2f;
constexpr float ladderTurnSeconds = 0.3f;

constexpr float doorRayHeight = 0.6f;
constexpr float doorRayMetres = 0.8f;
constexpr float doorClearMetres = 1.3f;
constexpr float longestDoorWait = 4;

/// An animator state, and the speed that its stride is made for.
struct Gait {
    const char* state = nullptr;
    // Left empty, maxSpeed stays as it was, whereas 0 brings him to a halt.
    std::optional<float> speed;
};

Gait StandingGait(VeskAnimation animation, bool doubleDoor) {
    switch (animation) {
        case VeskAnimation::IDLE: return {"idle_normal"};
        case VeskAnimation::RUN: return {"run", 2.8f};
        case VeskAnimation::WALK: return {"walk_slow", 0.7f};
        case VeskAnimation::ATTACK: return {"attack"};
        case VeskAnimation::OPENING: return {doubleDoor ? "open_doubledoor" : "open_single_door"};
        case VeskAnimation::LOOKING: return {"idle_look"};
        case VeskAnimation::WALK_FAST: return {"walk_fast", 1.5f};
        case VeskAnimation::SCARE: return {"scare"};
        case VeskAnimation::SLEEP: return {"start_sleep", 0};
        case VeskAnimation::HIT: return {"start_hit", 0};
        case VeskAnimation::STAIRS_UP: return {"stairs_up", 1.5f};
        case VeskAnimation::STAIRS_DOWN: return {"stairs_down", 1.5f};
        case VeskAnimation::NONE: break;
    }
    return {};
}

// Crawling has fewer clips, so several animations share one: WALK_FAST slows to 0.8, and RUN is
// faster than that only in the extreme mode. SCARE and SLEEP borrow the standing clips. The ladder
// animations have no gait here, which is why UpdateLadder stands him up first.
Gait CrouchedGait(VeskAnimation animation, bool extreme) {
    switch (animation) {
        case VeskAnimation::IDLE:
        case VeskAnimation::OPENING:
        case VeskAnimation::LOOKING: return {"idle_crouch"};
        case VeskAnimation::RUN: return {"walk_crouch", extreme ? extremeCrawlSpeed : 0.8f};
        case VeskAnimation::WALK:
        case VeskAnimation::WALK_FAST: return {"walk_crouch", 0.8f};
        case VeskAnimation::ATTACK: return {"attack_crouch"};
        case VeskAnimation::HIT: return {"idle_crouch", 0};
        case VeskAnimation::SCARE:
        case VeskAnimation::SLEEP: return StandingGait(animation, false);
        default: return {};
    }
}

bool IsLadderAnimation(VeskAnimation animation) {
    return animation == VeskAnimation::STAIRS_UP || animation == VeskAnimation::STAIRS_DOWN;
}

}  // namespace

VeskAnimation VeskBehaviour::ChaseGait() const {
    const GameMode mode = GameManager::instance->selectedGameMode;
    return mode == GameMode::HARD || mode == GameMode::EXTREME ? VeskAnimation::RUN : VeskAnimation::WALK_FAST;
}

void VeskBehaviour::SetAnimation(VeskAnimation animation, bool force) {
    // ATTACK locks the animation: not even a forced change gets past it, so animState has to be
    // reset directly to end it.
    if (animState == VeskAnimation::ATTACK) return;
    // The newest request replaces a postponed one, even if it asks for what is already playing.
    postponedAnimation_.reset();
    if (!force && animation == animState) return;
    // At a ladder the wish is only kept, and UpdateLadder applies it with force once he turns out
    // not to be climbing.
    if (!force && onLadder) {
        postponedAnimation_ = animation;
        return;
    }
    animState = animation;
    // The collider follows the posture before the clip is looked up, so it is right even for an
    // animation that has no clip.
    controller().SetHeight(IsCrouched() ? 0.4f : 1.55f);
    controller().SetCenter({0, IsCrouched() ? 0.28f : 0.75f, 0});

    // The opening clip depends on lastDoor, so that must be set before OPENING is asked for.
    const Gait gait = IsCrouched()
                          ? CrouchedGait(animation, GameManager::instance->selectedGameMode == GameMode::EXTREME)
                          : StandingGait(animation, static_cast<bool>(lastDoor.As<DoubleDoor>()));
    if (!gait.state) return;
    anim->CrossFade(gait.state, animation == VeskAnimation::SCARE ? scareFadeSeconds : fadeSeconds);
    if (gait.speed) maxSpeed = *gait.speed;
    if (animation == VeskAnimation::LOOKING) MaySay(0.25f, "vesk_look");
    if (animation == VeskAnimation::SCARE) {
        speedBoostEnabled = true;
        CallLater("StopSpeedBoost", static_cast<float>(Random::Range(2, 4)), &VeskBehaviour::StopSpeedBoost);
    }
}

// After a change the posture is held for two seconds. NeedCrawl asks different questions standing
// and crouched, and without the pause he could bob up and down at the edge of an obstacle.
void VeskBehaviour::UpdatePosture() {
    if (!canChangeStandupState || IsClimbing() || NeedCrawl() == IsCrouched()) return;
    canChangeStandupState = false;
    CallLater("CanChangeStandupState", postureHoldSeconds, &VeskBehaviour::CanChangeStandupState);
    standupState = IsCrouched() ? StandUpState::STANDUP : StandUpState::CROUCH;
    // The animation is the same as before, but its clip, speed and collider are not, hence the
    // force.
    SetAnimation(animState, true);
}

// Crouched, he stays down while anything is within 1.5 m above his feet. Standing, he goes down
// only if something blocks him at eye level while the way is open at 0.4 m for 1.2 m ahead. A full
// wall blocks both rays and so leaves him upright.
bool VeskBehaviour::NeedCrawl() const {
    const auto cast = [this](Vec3 from, Vec3 direction, float metres) {
        return Physics::Raycast(from, direction, metres, layersToCheckDoors, Triggers::Include);
    };
    constexpr float offTheFloor = 0.05f;
    if (IsCrouched())
        return cast(feetPosition() + Axis::up * offTheFloor, Axis::up, headroomMetres - offTheFloor).has_value();

    const Vec3 ahead = Flat(transform().forward());
    // How far his eyes lean ahead of the point behind them. With a lean of 0.3 m the ray is 1.1 m
    // long and so still looks 0.8 m beyond the eyes.
    const float stoop = glm::dot(eyesTrans->position() - BehindTheEyes(), ahead);
    const auto lintel = cast(BehindTheEyes(), ahead, stoop + lintelSearchMetres);
    // A closed door can look like a lintel too, but he opens those instead of crawling.
    return lintel && lintel->collider->tag() != "Door" &&
           !cast(feetPosition() + Axis::up * gapHeight, ahead, gapSearchMetres);
}

bool VeskBehaviour::UpdateLadder() {
    const bool climbing = traversingLink() && onLadder && lastLadder;
    // The agent's own turning would work against the tween that faces him to the ladder.
    enableRotation = !climbing;
    if (climbing) {
        // The clip and the turn are started once, on the first update of the climb.
        if (IsLadderAnimation(animState)) return true;
        standupState = StandUpState::STANDUP;
        Tweens::Rotate(transform(), {0, lastLadder->transform().euler().y, 0}, ladderTurnSeconds);
        // The names are the wrong way round, and the clips are made to match them.
        const bool rising = steeringTarget().y > feetPosition().y;
        SetAnimation(rising ? VeskAnimation::STAIRS_DOWN : VeskAnimation::STAIRS_UP, true);
    } else if (IsLadderAnimation(animState)) {
        // Forced, because onLadder may still be set and the request would otherwise be postponed.
        SetAnimation(VeskAnimation::WALK, true);
    } else if (postponedAnimation_) {
        // He only stands at a ladder; without this he would tread on the spot there, or glide off in his idle pose.
        SetAnimation(*postponedAnimation_, true);
    }
    return climbing;
}

void VeskBehaviour::CheckDoorInFront() {
    if (openingDoor || !canMove) return;
    // Looks from 0.6 m above his feet towards where he is steering, not where he is facing, and
    // includes triggers.
    const auto hit =
        Physics::Raycast(feetPosition() + Axis::up * doorRayHeight, Flat(steeringTarget() - feetPosition()),
                         doorRayMetres, layersToCheckDoors, Triggers::Include);
    if (!hit || hit->collider->tag() != "Door") return;
    auto* door = hit->collider->object().GetAbove<ContainerBehaviour>();
    if (!door || door->state != ContainerState::CLOSED) return;
    // Comes before the new door is recorded, because it clears openingDoor, makes the previous
    // leaf solid again and stops that door's routine.
    LetGoOfDoor();
    lastDoor = door;
    openingDoor = true;
    StartRoutine("OpeningDoor", OpeningDoor(door, door->mCollider ? door->mCollider : hit->collider, hit->point));
}

Routine VeskBehaviour::OpeningDoor(Ref<ContainerBehaviour> door, Ref<Collider> leaf, Vec3 doorway) {
    // At a one-way door, or within a second of lastTimeSeenPlayer, he goes through without
    // halting. Otherwise the three waits hold him for 1.1 seconds.
    const bool takesHisTime = Time::Now() - lastTimeSeenPlayer > 1 && !door.As<OneDirectionDoor>();
    if (takesHisTime) {
        canMove = false;
        SetAnimation(VeskAnimation::IDLE);
        co_await WaitSeconds(0.3f);
        SetAnimation(VeskAnimation::OPENING);
        co_await WaitSeconds(0.5f);
    }
    passableDoor_ = leaf;
    // Lets him walk through the leaf while it swings. LetGoOfDoor makes it solid again.
    leaf->SetTrigger(true);
    // The player may have opened it meanwhile.
    if (door->state == ContainerState::CLOSED) WorkDoor(*door);
    if (takesHisTime) co_await WaitSeconds(0.3f);

    canMove = true;
    // Cleared before the wait for the doorway, so he can take on the next door meanwhile. That
    // ends this routine, and this door is then left as it is.
    openingDoor = false;
    const bool hunting = state == VeskState::FOLLOWING_PLAYER || state == VeskState::FOLLOWING_LAST_SEEN_POSITION ||
                         state == VeskState::FOLLOWING_LAST_HEARD_POSITION;
    SetAnimation(hunting ? ChaseGait() : VeskAnimation::WALK);
    // Only a stroll closes the door behind him. He waits a second, then up to four more until he
    // is 1.3 m from the doorway; if he is still closer than that, the door stays open.
    if (state == VeskState::RANDOM_WAY) {
        co_await WaitSeconds(1);
        // At a stroll he is still in the doorway by then, and would shut the door on himself.
        const auto clear = [this, doorway] { return glm::length(Flat(feetPosition() - doorway)) > doorClearMetres; };
        co_await WaitUntil([clear, giveUp = Time::Now() + longestDoorWait] { return clear() || Time::Now() > giveUp; });
        if (clear() && door->state == ContainerState::OPENED && !door.As<OneDirectionDoor>()) WorkDoor(*door);
    }
    // Comes last, since it also stops this very routine.
    LetGoOfDoor();
}

// The flag is up only during the call, so that IsOwnDoorNoise can recognise a noise reported from
// within it.
void VeskBehaviour::WorkDoor(ContainerBehaviour& door) {
    workingDoor_ = true;
    if (auto* oneWay = dynamic_cast<OneDirectionDoor*>(&door)) {
        // Its Interact goes by the face that the player looks at, which must not keep him out.
        oneWay->openedByPlayer = false;
        oneWay->Open();
    } else {
        door.Interact();
    }
    workingDoor_ = false;
}

// A one-way door that he opened also counts afterwards, for noises at exactly its position, until
// it is marked as opened by the player or he meets another door.
bool VeskBehaviour::IsOwnDoorNoise(Vec3 position) const {
    const auto oneWay = lastDoor.As<OneDirectionDoor>();
    return workingDoor_ || (oneWay && !oneWay->openedByPlayer && oneWay->transform().position() == position);
}

// May be called with no door in hand. The exchange makes sure that a leaf is made solid only once.
void VeskBehaviour::LetGoOfDoor() {
    openingDoor = false;
    if (const Ref<Collider> leaf = std::exchange(passableDoor_, nullptr)) leaf->SetTrigger(false);
    StopRoutine("OpeningDoor");
}

void VeskBehaviour::OnCharacterHit(const CharacterHit& hit) {
    lastColliderName = hit.collider.object().name;
    lastSurface = hit.collider.tag();
    if (lastSurface == "Kart") return OnTouchKart();
    RigidBody* body = hit.collider.body();
    // Contacts at or below his feet are left out, so he does not shove what he is standing on.
    if (lastSurface == "Pushable" && body && !body->isKinematic() && hit.point.y > feetPosition().y) {
        body->AddVelocityAt(transform().forward() * pushSpeed, hit.point);
    }
}

// Goes by the last thing he touched, so after brushing against something with another tag his
// steps are silent until he touches one of these surfaces again.
void VeskBehaviour::PlayStepSound() {
    if (lastSurface == "HardSurface") Audio::PlayAt("hardSurface_step", feetPosition());
    if (lastSurface == "StonesFloor") Audio::PlayAt("stones_step", feetPosition());
    if (lastSurface == "Grass") Audio::PlayAt("grass_step", feetPosition());
}

}  // namespace Game
