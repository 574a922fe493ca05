/*
 * Drives Vesk as a state machine on top of a path agent. HeadFor names a state and requests a
 * path; once the path is found, OnPathComputed has ChangeState enter that state, and Enter sets
 * movement, animation, voice and lastTarget. Arrivals and delayed calls pick what follows, mostly
 * through StartRandomWay, which reads lastTarget to decide where to go. Between HeadFor and the
 * path, needChangeState marks a state that is named but not yet entered.
 */
#include "game/enemy/vesk_behaviour.h"

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/physics/rigid_body.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"

namespace Game {
namespace {

constexpr float arrivalTolerance = 0.3f;
constexpr float noiseArrivalTolerance = 0.6f;
constexpr float idleVoiceChance = 0.15f;
constexpr float idleWithVoiceSeconds = 12;
constexpr float lookAroundSeconds = 3;
constexpr float idleAfterLookingChance = 0.3f;
constexpr float rudeLaughMetres = 4;

}  // namespace

void RagDollItem::Describe(Fields& fields) {
    fields.Required("rb", rb);
    fields("head", head);
}

void VeskBehaviour::Describe(Fields& fields) {
    PathAgent::Describe(fields);
    fields.Required("eyesTrans", eyesTrans);
    fields.Required("cameraPositionCatchPlayer", cameraPositionCatchPlayer);
    fields.Required("cameraPositionCatchPlayerCrouch", cameraPositionCatchPlayerCrouch);
    fields.Required("freezeParticles", freezeParticles);
    fields.Required("ragdollJoints", ragdollJoints);
    fields.Required("layersToCheckifSeePlayer", layersToCheckifSeePlayer);
    fields.Required("layersToCheckDoors", layersToCheckDoors);
    fields("distanceToSeePlayer", distanceToSeePlayer);
    fields("timeEachIAUpdate", timeEachIAUpdate);
    fields("logs", logs);
}

void VeskBehaviour::OnCreate() {
    PathAgent::OnCreate();
    // The newest instance wins; the earlier one persists across scenes and would otherwise remain
    // beside it.
    if (instance) instance->object().Destroy();
    instance = this;
    object().Persist();
    anim = object().Require<Animator>();
    UpdateRagDollInfo();
    SetPlayerCollisionWithBones(false);
    UpdateGameMode();
    object().SetActive(false);
}

void VeskBehaviour::UpdateGameMode() {
    // A copy, so whoever changes the selected mode has to call this again. Without a manager it is
    // false.
    ghost = GameManager::instance && GameManager::instance->selectedGameMode == GameMode::GHOST;
}

void VeskBehaviour::ResetVesk() {
    // Comes first, while the state still tells that he was dead; StartSenses overwrites it.
    if (state == VeskState::DEAD) RestoreFromDead();
    controller().SetEnabled(true);
    // Has to precede StartSenses, or its two routines would run twice.
    StopEverything();
    ClearPath();
    player = PlayerController::instance;
    freezeParticles->SetActive(false);
    lastDoor = nullptr;
    onLadder = sawPlayerHiding = freezingPlayer = canSeePlayer = playerInFov = false;
    canChangeStandupState = true;
    standupState = StandUpState::STANDUP;
    lastTarget = VeskTarget::NONE;
    StartSenses();
}

void VeskBehaviour::StartSenses() {
    lastTimeSeenPlayer = Time::Now();
    animState = VeskAnimation::NONE;
    // Written directly, because ChangeState refuses to leave ATTACK or DEAD and the idle below
    // would never be entered.
    state = VeskState::NONE;
    ChangeState(VeskState::IDLE);
    StartRoutine(DoingIA());
    StartRoutine(NoiseRoutine());
}

void VeskBehaviour::StopEverything() {
    LetGoOfDoor();
    StopAllRoutines();
    CancelAllCalls();
}

void VeskBehaviour::BlockVesk() {
    StopEverything();
    // Past ChangeState, so that it works from any state. The routines stay stopped until
    // StartSenses runs again.
    state = VeskState::NONE;
    canMove = false;
}

bool VeskBehaviour::IsBusy() const {
    using enum VeskState;
    // While one of these lasts, a path that arrives late must not put another state in its place.
    return state == ATTACK || state == SLEEP || state == DEAD || state == HIT;
}

void VeskBehaviour::HeadFor(Vec3 place, VeskState newState) {
    // Only named here: he keeps the old animation and movement until the path is there. The flag
    // is set before the request, so that OnPathComputed finds it however soon the answer comes.
    state = newState;
    needChangeState = true;
    SetDestination(place);
}

void VeskBehaviour::OnPathComputed(const NavPath& path) {
    PathAgent::OnPathComputed(path);
    if (IsBusy()) return;
    // The flag stays set after a failure, so the next path found still enters the state.
    if (!path.found()) {
        Trace("Ha fallado calcular el path para el desiredState:" + NameOf(state));
    } else if (needChangeState) {
        // Only for the first path after HeadFor. Later paths in the same state just update the
        // route and do not restart animation and voice.
        ChangeState(state);
    }
}

void VeskBehaviour::OnDestinationReached() {
    using enum VeskState;
    // HeadFor has named the new state, but its path is still to come: this is the end of the old one. Judged by the new
    // state, it would end a walk to a noise before it began, right where the old path stopped.
    if (needChangeState && !IsBusy()) return PathAgent::OnDestinationReached();
    canMove = false;
    if (!IsBusy()) Trace("On Target Reached: " + NameOf(state));
    switch (state) {
        case FOLLOWING_PLAYER: StartRandomWay(); break;
        case FOLLOWING_LAST_SEEN_POSITION:
        case FOLLOWING_LAST_HEARD_POSITION: ChangeState(LOOKING_AROUND); break;
        // The waypoint chosen by StartRandomWay decides what he does on reaching it.
        case RANDOM_WAY: ChangeState(lastWaypoint ? lastWaypoint->state : IDLE); break;
        default: break;
    }
    PathAgent::OnDestinationReached();
}

void VeskBehaviour::CommitPose(Vec3 position, Quat rotation) {
    // A dead body is not to be moved along by the path agent.
    if (state != VeskState::DEAD) PathAgent::CommitPose(position, rotation);
}

void VeskBehaviour::ChangeState(VeskState newState) {
    // These two end only by a direct write to the state, as in StartSenses and BlockVesk.
    if (state == VeskState::ATTACK || state == VeskState::DEAD) return;
    LetGoOfDoor();
    // There is no point in searching for a player in plain view, so he wanders off instead.
    if (newState == VeskState::LOOKING_AROUND && canSeePlayer && playerInFov) {
        StartRandomWay();
        // The second line is tried only if the first fails: 30 percent laugh, 21 percent talk, and
        // 49 percent neither.
        if (!MaySay(0.3f, "vesk_rude_laugh")) MaySay(0.3f, "vesk_rude_talk");
        return;
    }
    needChangeState = false;
    state = newState;
    // A movement left over from the previous state would go on pulling at the transform.
    Tweens::Kill(transform());
    Enter(newState);
}

void VeskBehaviour::SetMoving(bool moving) {
    canMove = moving;
    // Put back on each call, so a state that needs another distance sets it afterwards, as the
    // walk to a noise does.
    endReachedDistance = arrivalTolerance;
}

void VeskBehaviour::Enter(VeskState newState) {
    switch (newState) {
        case VeskState::IDLE: {
            SetMoving(false);
            SetAnimation(VeskAnimation::IDLE);
            // Entering again while the call is pending neither prolongs the idle nor adds a second
            // call.
            if (IsCallPending("FinishIdle")) break;
            const bool talks = Random::Chance(idleVoiceChance);
            if (talks) Say(Random::Chance(0.5f) ? "vesk_talk" : "vesk_singing");
            // An idle with a voice lasts longer, which leaves time for the talk or the song.
            const float seconds = talks ? idleWithVoiceSeconds : static_cast<float>(Random::Range(3, 5));
            CallLater("FinishIdle", seconds, &VeskBehaviour::FinishIdle);
            break;
        }
        case VeskState::LOOKING_AROUND:
            SetMoving(false);
            SetAnimation(VeskAnimation::LOOKING);
            if (IsCallPending("FinishLookingAround")) break;
            CallLater("FinishLookingAround", lookAroundSeconds, &VeskBehaviour::FinishLookingAround);
            break;
        case VeskState::FOLLOWING_PLAYER:
            SetMoving(true);
            // Drawn again at each entry, so chases differ from one another.
            predictionTime = Random::Range(1.5f, 3.0f);
            SetAnimation(ChaseGait());
            MaySay(0.5f, distanceToPlayer < rudeLaughMetres ? "vesk_rude_laugh" : "vesk_laugh");
            lastTarget = VeskTarget::PLAYER;
            break;
        case VeskState::FOLLOWING_LAST_SEEN_POSITION:
            SetMoving(true);
            lastTarget = VeskTarget::LAST_SEEN_PLAYER_POSITION;
            SetAnimation(GameManager::instance->selectedGameMode == GameMode::NORMAL ? VeskAnimation::WALK_FAST
                                                                                     : VeskAnimation::RUN);
            break;
        case VeskState::FOLLOWING_LAST_HEARD_POSITION:
            SetMoving(true);
            // After SetMoving, which would otherwise restore 0.3.
            endReachedDistance = noiseArrivalTolerance;
            lastTarget = VeskTarget::NOISE;
            MaySay(0.1f, "vesk_laugh");
            SetAnimation(VeskAnimation::WALK_FAST);
            break;
        case VeskState::RANDOM_WAY:
            isStopped = false;
            SetMoving(true);
            lastTarget = VeskTarget::RANDOM;
            SetAnimation(VeskAnimation::WALK);
            break;
        case VeskState::SLEEP: FallAsleep(); break;
        case VeskState::HIT: Stagger(); break;
        default: break;
    }
}

void VeskBehaviour::FinishIdle() {
    // Changing state does not cancel the pending call, so it can arrive when he is already doing
    // something else.
    if (state != VeskState::IDLE) return Trace("no está en idle");
    StartRandomWay();
}

void VeskBehaviour::FinishLookingAround() {
    if (state != VeskState::LOOKING_AROUND) return;
    Random::Chance(idleAfterLookingChance) ? ChangeState(VeskState::IDLE) : StartRandomWay();
}

void VeskBehaviour::StartRandomWay() {
    // After a chase or a search he stays in the neighbourhood.
    bool staysNear = true;
    switch (lastTarget) {
        case VeskTarget::NONE: staysNear = false; break;
        case VeskTarget::PLAYER: MaySay(0.2f, "vesk_rude_laugh"); break;
        case VeskTarget::RANDOM:
            staysNear = false;
            MaySay(0.15f, "vesk_talk");
            MaySay(0.2f, "vesk_singing");
            break;
        case VeskTarget::NOISE:
            MaySay(0.15f, "vesk_talk");
            MaySay(0.15f, "vesk_singing");
            break;
        case VeskTarget::LAST_SEEN_PLAYER_POSITION:
            // At most one voice, each with a chance of 5 percent: about 18.5 percent that he says
            // anything.
            for (const char* voice : {"vesk_talk", "vesk_rude_talk", "vesk_laugh", "vesk_rude_laugh"}) {
                if (MaySay(0.05f, voice)) break;
            }
            break;
        case VeskTarget::DOOR:
        // After these he gets neither a new state nor a destination here.
        case VeskTarget::SLEEP: return Trace("zone is null");
    }

    Ref<WayPointsZoneBehaviour> zone;
    if (const auto& map = VeskSceneController::instance) {
        // Near means a zone connected to the one he last entered; otherwise the whole map is open
        // to him.
        zone = staysNear ? map->GetRandomZoneConnection(currentZone) : map->GetRandomZone();
    }
    const Ref<WaypointBehaviour> waypoint = zone ? zone->GetRandomWayPoint() : nullptr;
    if (!waypoint) {
        // With nowhere to go he idles, and tries again when that is over.
        Trace(zone ? "zone has no waypoints" : "zone is null");
        return ChangeState(VeskState::IDLE);
    }
    // Kept for the arrival, when OnDestinationReached reads the waypoint's state.
    lastWaypoint = waypoint;
    HeadFor(waypoint->transform().position(), VeskState::RANDOM_WAY);
}

void VeskBehaviour::StartFollowingLastSeenPosition() {
    if (player) HeadFor(player->feetPosition->position(), VeskState::FOLLOWING_LAST_SEEN_POSITION);
}

float VeskBehaviour::GetDistanceBetween(Vec3 a, Vec3 b) {
    constexpr float sameLevelMetres = 0.5f;
    constexpr float detourMetres = 2;
    return std::abs(a.y - b.y) > sameLevelMetres ? glm::distance(a, b) + detourMetres : glm::length(Flat(a - b));
}

void VeskBehaviour::OnTriggerEnter(Collider& other) {
    auto* zone = other.object().Get<WayPointsZoneBehaviour>();
    if (!zone) return;
    if (player && VeskSceneController::AreConnectedZones(zone, player->currentZone)) Trace("esconderse!!");
    // Nothing is cleared on leaving a zone here, so between zones the last one entered still
    // counts.
    currentZone = zone;
}

bool VeskBehaviour::OnAnimationEvent(std::string_view name) {
    if (name == "PlayStepSound") {
        PlayStepSound();
    } else if (name == "StartFreezeParticles") {
        StartFreezeParticles();
    } else if (name == "FinishedFreezingPlayer") {
        FinishedFreezingPlayer();
    } else {
        return false;
    }
    return true;
}

void VeskBehaviour::Say(const char* sound) const {
    // A player in sight but out of reach has him start the chase again and again, and the laughs would pile up.
    if (!Audio::IsPlaying(sound)) Audio::PlayFollowing(sound, *eyesTrans);
}

bool VeskBehaviour::MaySay(float chance, const char* sound) const {
    const bool says = Random::Chance(chance);
    if (says) Say(sound);
    // True means that the chance came up, even if Say stayed silent because the sound was already
    // playing.
    return says;
}

void VeskBehaviour::Trace(const std::string& line) const {
    if (logs) Log::Write(Log::Level::Info, line, this);
}

}  // namespace Game
