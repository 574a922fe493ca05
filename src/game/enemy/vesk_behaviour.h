#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/contacts.h"
#include "game/game.h"

namespace Engine {
class Animator;
}

namespace Game {

class ContainerBehaviour;
class LadderTriggerBehaviour;
class PlayerController;
class WaypointBehaviour;
class WayPointsZoneBehaviour;

/// What he last went for, which decides where he wanders next.
NAMED_ENUM(VeskTarget, NONE, PLAYER, RANDOM, DOOR, NOISE, LAST_SEEN_PLAYER_POSITION, SLEEP);

NAMED_ENUM(VeskAnimation, NONE, IDLE, RUN, WALK, ATTACK, OPENING, LOOKING, WALK_FAST, SCARE, SLEEP, HIT, STAIRS_UP,
           STAIRS_DOWN);

NAMED_ENUM(StandUpState, STANDUP, CROUCH);

/// One body of the ragdoll, with the pose to go back to.
struct RagDollItem {
    void Describe(Fields& fields);

    Ref<RigidBody> rb;
    Vec3 localpos{0};
    Vec3 localeuler{0};
    bool head = false;
    /// Whether its collider is on while he is on his feet.
    bool solidWhenUp = false;
};

/// Vesk, the dog-catcher. He outlives the maps, and is inactive until a VeskSceneController places him.
class VeskBehaviour : public PathAgent,
                      public TriggerListener,
                      public CharacterListener,
                      public IAnimationEventListener {
public:
    static inline Ref<VeskBehaviour> instance;

    void Describe(Fields& fields) override;

    // States and wandering: vesk_behaviour.cpp.
    void ResetVesk();
    /// Stops all that he is doing or waiting to do.
    void StopEverything();
    /// Leaves him standing, without a state, until he is placed again.
    void BlockVesk();
    void DestroyClone() { object().Destroy(); }
    void UpdateGameMode();
    void ChangeState(VeskState newState);
    void StartRandomWay();
    void StartFollowingLastSeenPosition();
    void FinishIdle();
    void FinishLookingAround();
    /// Along the ground; a place on another level counts as farther than it is.
    static float GetDistanceBetween(Vec3 a, Vec3 b);

    // Sight, hearing and the catch: vesk_senses.cpp.
    void IA();
    bool CanSeePlayer() const;
    bool PlayerInFOV() const;
    bool CanAttackPlayerDoubleCheck() const;
    void AttackPlayer();
    void OnSawPlayerHidding();
    void OnEnterHiddingPlace() { AttackPlayer(); }
    /// A noise that carries `distance` metres, made on a surface with that tag.
    void AddNoise(Vec3 position, float distance, std::string_view tag = {});
    /// The same, for a caller that does not know whether there is a Vesk.
    static void ReportNoise(Vec3 position, float distance, std::string_view tag = {});

    // Hits, sleep and the knock-out: vesk_hits.cpp.
    void OnGetHit(const std::string& tag);
    void OnGetBodyHit();
    void OnTouchKart();
    /// Moves a mark that was made on one of his colliders on to the body inside, where it stays for a while.
    void Wear(SceneObject& mark);
    void StartRagdoll();

    // Gaits, doors, crawling and ladders: vesk_movement.cpp.
    void SetAnimation(VeskAnimation animation, bool force = false);
    bool NeedCrawl() const;

    Ref<Transform> eyesTrans;
    Ref<Transform> cameraPositionCatchPlayer;
    Ref<Transform> cameraPositionCatchPlayerCrouch;
    Ref<SceneObject> freezeParticles;
    std::vector<RagDollItem> ragdollJoints;
    LayerMask layersToCheckifSeePlayer;
    LayerMask layersToCheckDoors;
    float distanceToSeePlayer = 10;
    float timeEachIAUpdate = 0.2f;
    bool logs = false;

    VeskState state = VeskState::NONE;
    /// The state's entry actions wait for its path.
    bool needChangeState = false;
    VeskTarget lastTarget = VeskTarget::NONE;
    VeskAnimation animState = VeskAnimation::NONE;
    StandUpState standupState = StandUpState::STANDUP;
    bool canChangeStandupState = false;
    bool speedBoostEnabled = false;
    bool ghost = false;
    Ref<Animator> anim;
    Ref<PlayerController> player;

    Ref<WayPointsZoneBehaviour> currentZone;
    Ref<WaypointBehaviour> lastWaypoint;
    bool onLadder = false;
    Ref<LadderTriggerBehaviour> lastLadder;
    bool openingDoor = false;
    Ref<ContainerBehaviour> lastDoor;
    std::string lastSurface;
    std::string lastColliderName;

    bool canSeePlayer = false;
    bool playerInFov = false;
    float distanceToPlayer = 0;
    /// Despite its name, the time of his last placement or recovery: sight does not renew it.
    double lastTimeSeenPlayer = -20;
    float predictionTime = 2;
    bool sawPlayerHiding = false;
    bool freezingPlayer = false;
    bool trappedPlayerOnBarrio = false;
    float currentNoiseSum = 0;
    Vec3 lastNoisePosition{0};
    std::string lastHitTag;
    float sleepTime = 40;

private:
    void OnCreate() override;
    void OnPathComputed(const NavPath& path) override;
    void OnDestinationReached() override;
    void CommitPose(Vec3 position, Quat rotation) override;
    void OnTriggerEnter(Collider& other) override;
    void OnCharacterHit(const CharacterHit& hit) override;
    bool OnAnimationEvent(std::string_view name) override;

    bool IsBusy() const;
    bool IsClimbing() const { return onLadder || traversingLink(); }
    bool IsCrouched() const { return standupState == StandUpState::CROUCH; }
    void HeadFor(Vec3 place, VeskState newState);
    void Enter(VeskState newState);
    void SetMoving(bool moving);
    void StartSenses();
    void Say(const char* sound) const;
    /// Whether he did.
    bool MaySay(float chance, const char* sound) const;
    void Trace(const std::string& line) const;

    Routine DoingIA();
    Routine NoiseRoutine();
    Routine Attacking();
    void Chase();
    Vec3 CatchCameraPosition() const;
    void NoiseBySurface(std::string_view surface, float distance);
    bool IsPlayerInOpenZone() const;
    bool CanPerceivePlayer() const;
    /// Level with his eyes and above his feet. He stoops, so his eyes may be through a wall that this point is not.
    Vec3 BehindTheEyes() const;
    bool RayReachesPlayer(Vec3 from, Vec3 to, float reach) const;
    const Transform* DrivenKart() const;
    void StartFreezeParticles();
    void FinishedFreezingPlayer();

    void FallAsleep();
    void SnoreSound();
    void WakeForNoise();
    void FinishSleeping();
    void Stagger();
    void FinishHit();
    void GetUp(std::string_view animatorState, const std::string& nextCall);
    void MoveOn();
    void CryOut();
    void UpdateRagDollInfo();
    void SetPlayerCollisionWithBones(bool collision);
    Routine FinishRagDoll(float seconds);
    void RestoreFromDead();

    VeskAnimation ChaseGait() const;
    void UpdatePosture();
    void CanChangeStandupState() { canChangeStandupState = true; }
    void StopSpeedBoost() { speedBoostEnabled = false; }
    /// Whether he is climbing.
    bool UpdateLadder();
    void CheckDoorInFront();
    Routine OpeningDoor(Ref<ContainerBehaviour> door, Ref<Collider> leaf, Vec3 doorway);
    void WorkDoor(ContainerBehaviour& door);
    bool IsOwnDoorNoise(Vec3 position) const;
    void LetGoOfDoor();
    void PlayStepSound();

    /// The door's collider, while he may pass through it.
    Ref<Collider> passableDoor_;
    bool workingDoor_ = false;
    /// What he would have changed to, had he not been at a ladder.
    std::optional<VeskAnimation> postponedAnimation_;
};

/// On the collider of Vesk's head.
class HeadBehaviour : public Component, public CollisionListener {
private:
    void OnCollisionEnter(const Collision& collision) override;
};

/// On each bone of the ragdoll.
class VeskBoneBehaviour : public Component, public CollisionListener {
public:
    void Describe(Fields& fields) override;

    Ref<VeskBehaviour> vesk;

private:
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace Game
