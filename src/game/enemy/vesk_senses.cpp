/*
 * Decides what Vesk sees, hears and grabs. DoingIA runs IA at an interval; IA refreshes distance,
 * sight and view angle, starts or continues a chase, and then sees to posture, ladders and doors.
 * Chase leads to AttackPlayer, whose routine Attacking keeps the camera on his eyes until
 * FinishedFreezingPlayer clears freezingPlayer. Noises arrive outside that loop through
 * ReportNoise and are weighed against currentNoiseSum, which NoiseRoutine lowers once a second.
 */
#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/particle_system.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"

namespace Game {
namespace {

constexpr float firstLookSeconds = 0.25f;
constexpr float halfFieldOfView = 90;
constexpr float sightDrop = 0.1f;
constexpr float kartSightRise = 0.3f;
constexpr float ladderPredictionSeconds = 6;
constexpr float axisRadius = 0.05f;

constexpr float attackMetres = 1.5f;
constexpr float kartAttackMetres = 1.7f;
constexpr float attackRayMetres = 1.8f;
constexpr float attackRaySpread = 0.15f;
constexpr float attackRayDrop = 0.3f;
constexpr float cameraPullSeconds = 0.35f;

constexpr float farthestNoise = 50;
constexpr float noiseDecayPerSecond = 3.5f;
constexpr float loudestKeptNoise = 40;
constexpr float closeNoiseMetres = 2;

}  // namespace

Routine VeskBehaviour::DoingIA() {
    co_await WaitSeconds(firstLookSeconds);
    canSearch = true;
    while (true) {
        IA();
        co_await WaitSeconds(timeEachIAUpdate);
    }
}

void VeskBehaviour::IA() {
    if (IsBusy()) return;
    if (player) {
        const Transform* kart = DrivenKart();
        // A driver is measured by the kart and a walker by his feet, so the attack distances
        // differ as well.
        distanceToPlayer = glm::distance(feetPosition(), (kart ? *kart : *player->feetPosition).position());
        canSeePlayer = CanSeePlayer();
        playerInFov = PlayerInFOV();
        // Both sight and angle are needed to start a chase, but Chase goes on with canSeePlayer
        // alone, so slipping behind his back does not shake him off.
        if (canSeePlayer && playerInFov && state != VeskState::FOLLOWING_PLAYER)
            ChangeState(VeskState::FOLLOWING_PLAYER);
        if (state == VeskState::FOLLOWING_PLAYER) Chase();
        // Chase may just have started the attack, which then runs without changes of posture,
        // ladder or door from here.
        if (state == VeskState::ATTACK) return;
    }
    UpdatePosture();
    if (!UpdateLadder()) CheckDoorInFront();
}

void VeskBehaviour::Chase() {
    if (!canSeePlayer) {
        if (player->onLadder) {
            Trace("ha dejado de ver al player justo cuando esta onLadder");
            // With 6 seconds, a player last seen on a ladder at second 10 is still pursued until
            // second 16.
            predictionTime = ladderPredictionSeconds;
        }
        // Until this time has passed since the last sight, he is still sent to the player's real
        // position below. Afterwards he makes for the last seen position, or idles when the
        // player's zone is closed to him.
        if (Time::Now() - lastTimeSeenPlayer > predictionTime) {
            return IsPlayerInOpenZone() ? StartFollowingLastSeenPosition() : ChangeState(VeskState::IDLE);
        }
    }
    SetDestination(player->feetPosition->position());
    const bool inReach = distanceToPlayer < (player->onCar ? kartAttackMetres : attackMetres);
    // For a player on a kart, sight and distance are enough; on foot the two rays must get through
    // as well. At 1.6 m a driver is caught and a walker is not.
    if (canSeePlayer && inReach && (player->onCar || CanAttackPlayerDoubleCheck())) AttackPlayer();
}

const Transform* VeskBehaviour::DrivenKart() const {
    return player->onCar && player->car ? &player->car->transform() : nullptr;
}

bool VeskBehaviour::IsPlayerInOpenZone() const {
    // A player who is in no zone counts as reachable.
    return !player->currentZone || player->currentZone->IsAccesible();
}

bool VeskBehaviour::CanPerceivePlayer() const {
    return !ghost && player && IsPlayerInOpenZone();
}

Vec3 VeskBehaviour::BehindTheEyes() const {
    // The point on his vertical axis at the height of the eyes. The eyes can lean away from it, so
    // RayReachesPlayer checks the way from here to them.
    return {feetPosition().x, eyesTrans->position().y, feetPosition().z};
}

// Works in three steps: nothing but the player or a kart may overlap the axis, then the stretch
// from the axis to the start of the ray is checked, then the ray itself. The collider that a ray
// reports decides, so a wall blocks the view. A kart without the player on it blocks it too.
bool VeskBehaviour::RayReachesPlayer(Vec3 from, Vec3 to, float reach) const {
    const auto isPlayer = [this](const RayHit& hit) {
        return hit.collider->tag() == "Player" || (hit.collider->tag() == "Kart" && player->onCar);
    };
    // He may have barged into an open door's leaf, and a ray that starts inside it goes through.
    const Shape axis{Shape::Kind::Sphere, BehindTheEyes(), noRotation, Vec3(2 * axisRadius)};
    for (const Ref<Collider>& inside : Physics::Overlap(axis, layersToCheckifSeePlayer)) {
        if (inside->tag() != "Player" && inside->tag() != "Kart") return false;
    }
    const Vec3 lean = from - BehindTheEyes();
    const auto leansThrough = Physics::Raycast(BehindTheEyes(), lean, glm::length(lean), layersToCheckifSeePlayer);
    // Something stands between the axis and the start of the ray, which would otherwise begin
    // beyond it and miss it.
    if (leansThrough) return isPlayer(*leansThrough);
    const auto hit = Physics::Raycast(from, to - from, reach, layersToCheckifSeePlayer);
    return hit && isPlayer(*hit);
}

bool VeskBehaviour::CanSeePlayer() const {
    if (!CanPerceivePlayer()) return false;
    const Transform* kart = DrivenKart();
    const Vec3 target =
        kart ? kart->position() + Axis::up * kartSightRise : player->eyes->position() - Axis::up * sightDrop;
    const bool seen = RayReachesPlayer(eyesTrans->position(), target, distanceToSeePlayer);
    if (seen && kart) Trace("está viendo al player en el kart");
    return seen;
}

bool VeskBehaviour::PlayerInFOV() const {
    // With half an angle of 90 degrees, whatever lies in front of his eyes counts, even far to the
    // side. Walls are left to CanSeePlayer.
    return CanPerceivePlayer() && AngleBetween(eyesTrans->forward(), player->transform().position() -
                                                                         eyesTrans->position()) <= halfFieldOfView;
}

bool VeskBehaviour::CanAttackPlayerDoubleCheck() const {
    if (!CanPerceivePlayer() || !onLastPathPart()) return false;
    // Two rays side by side, so that he cannot grab through a crack.
    const Vec3 aside = transform().right() * attackRaySpread;
    const Vec3 chest = player->eyes->position() - Axis::up * attackRayDrop;
    const Transform* kart = DrivenKart();
    return RayReachesPlayer(eyesTrans->position() - aside, kart ? kart->position() : chest, attackRayMetres) &&
           RayReachesPlayer(eyesTrans->position() + aside, chest, attackRayMetres);
}

void VeskBehaviour::OnSawPlayerHidding() {
    if (!player || !player->isHidden || !player->currentHiddingPlace) return;
    sawPlayerHiding = true;
    // Attacking puts the player on this same point when it pulls him out of the place.
    SetDestination(player->currentHiddingPlace->enemiePositionToDiscover->position());
}

void VeskBehaviour::AttackPlayer() {
    // A second call during a grab stops here, so the routine is not started twice and the attack
    // is not reported again.
    if (state == VeskState::ATTACK || state == VeskState::DEAD || IsClimbing() || !player) return;
    state = VeskState::ATTACK;
    StopEverything();
    if (GameManager::instance->CurrentScene() == GameScene::BARRIO) trappedPlayerOnBarrio = true;
    player->OnStopChasingMusic();
    GamePlayController::instance->OnStartGetAttacked();
    StartRoutine(Attacking());
}

Routine VeskBehaviour::Attacking() {
    canMove = false;
    const Ref<Transform> rig = player->mainCam;
    if (const Ref<HiddingPlaceBehaviour> place = player->currentHiddingPlace; place && player->isHidden) {
        if (place->isHiddenHere) {
            player->PlaceAt(place->enemiePositionToDiscover->position());
            // The camera is set after PlaceAt, so that the pull below starts from where the eyes
            // are now.
            rig->SetPosition(player->eyes->position());
        }
        place->isHiddenHere = false;
        player->currentHiddingPlace = nullptr;
    }

    // Flattened, so that he turns without tilting. A player straight above or below him leaves a
    // zero vector, which gives no direction, and he keeps his facing.
    const Vec3 towardsPlayer = Normalized(Flat(player->transform().position() - feetPosition()));
    if (towardsPlayer != Vec3(0)) transform().SetForward(towardsPlayer);
    SimpleSmoothMouseLook::instance->LookVesk();
    // An older tween on the camera would compete with the move that starts here.
    Tweens::Kill(*rig);
    Tweens::Move(*rig, CatchCameraPosition(), cameraPullSeconds);
    SetAnimation(VeskAnimation::ATTACK);

    // The tween moves the camera while this loop turns it towards his eyes, frame by frame.
    for (freezingPlayer = true; freezingPlayer;) {
        rig->LookAt(eyesTrans->position());
        co_await NextFrame();
    }
    freezeParticles->SetActive(false);
}

Vec3 VeskBehaviour::CatchCameraPosition() const {
    constexpr float wallClearance = 0.15f;
    // Any nearer and the camera sits in his face as he leans in, or behind his head.
    constexpr float nearestView = 0.9f;
    constexpr float swingDegrees = 25;
    constexpr int swings = 3;
    // A child pulled out of a hiding place may be closer than the camera's point, with a wall behind; a van's open
    // door may stand just before his face. The point then swings round him, either way, to where it is clear.
    const Vec3 from = BehindTheEyes();
    const Vec3 ahead = (IsCrouched() ? cameraPositionCatchPlayerCrouch : cameraPositionCatchPlayer)->position() - from;
    Vec3 clearest = from;
    float clearestReach = -1;
    for (int swing = 0; swing <= 2 * swings; ++swing) {
        // Swings 0 to 6 give 0, 25, -25, 50, -50, 75 and -75 degrees, so the smallest turn with
        // enough room wins. The integer division gives both sides of a pair the same angle.
        const float degrees = swingDegrees * static_cast<float>((swing + 1) / 2) * (swing % 2 ? 1.0f : -1.0f);
        const Vec3 way = FromEuler({0, degrees, 0}) * ahead;
        const auto wall = Physics::Raycast(from, way, glm::length(way) + wallClearance, layersToCheckDoors);
        // The ray runs past the point by the clearance, so a wall just behind it counts too. With
        // a way of 1.2 m and a wall at 1 m the reach is 0.85 m, which is below nearestView, and
        // the next swing is tried.
        const float reach = wall ? std::max(wall->distance - wallClearance, 0.0f) : glm::length(way);
        const Vec3 point = from + Normalized(way) * reach;
        if (reach >= nearestView) return point;
        // Starting from -1, the first try is kept even with a reach of 0. On a tie the earlier,
        // smaller swing stays.
        if (reach > clearestReach) clearest = point, clearestReach = reach;
    }
    return clearest;
}

void VeskBehaviour::StartFreezeParticles() {
    Audio::StopBus("VESK");
    Say("attack");
    freezeParticles->SetActive(true);
    for (const auto& particles : freezeParticles->GetAllBelow<ParticleSystem>()) particles->Play();
}

void VeskBehaviour::FinishedFreezingPlayer() {
    // The exchange lets a repeated call pass without effect, so OnGetCatched is called once for a
    // grab.
    if (std::exchange(freezingPlayer, false)) GamePlayController::instance->OnGetCatched();
}

void VeskBehaviour::ReportNoise(Vec3 position, float distance, std::string_view tag) {
    if (instance) instance->AddNoise(position, distance, tag);
}

void VeskBehaviour::AddNoise(Vec3 position, float distance, std::string_view tag) {
    const bool asleep = state == VeskState::SLEEP;
    // A chase outranks noises. Sleep is let through even when he counts as busy, since a noise may
    // wake him.
    if (!object().active() || state == VeskState::FOLLOWING_PLAYER || (IsBusy() && !asleep)) return;
    if (IsOwnDoorNoise(position)) return;
    if (asleep) distance /= 2;
    // The noise joins the sum before the test, so repeated noises carry farther. With a distance
    // of 10 at 25 m the gap is 15: the first, from a sum of 0, makes 10 and is ignored, and a
    // second straight after makes 20 and is heard. On grass each adds 5, so it takes three.
    NoiseBySurface(tag, distance);
    const float metres = glm::distance(position, feetPosition());
    if (glm::clamp(metres - distance, 0.0f, farthestNoise) > currentNoiseSum) return;

    lastNoisePosition = position;
    // Already on his way to a noise, he only takes note of the newer position.
    if (state == VeskState::FOLLOWING_LAST_HEARD_POSITION) return;
    if (asleep) {
        // Once his target is a noise, further ones do not start the waking again.
        if (lastTarget != VeskTarget::NOISE) WakeForNoise();
        return;
    }
    lastTarget = VeskTarget::NOISE;
    HeadFor(position, VeskState::FOLLOWING_LAST_HEARD_POSITION);
    if (metres < closeNoiseMetres && !ghost) {
        Say("vesk_rude_laugh");
    } else {
        MaySay(0.3f, "vesk_laugh");
    }
}

void VeskBehaviour::NoiseBySurface(std::string_view surface, float distance) {
    currentNoiseSum += surface == "Grass" ? distance / 2 : distance;
}

Routine VeskBehaviour::NoiseRoutine() {
    while (true) {
        // The subtraction comes before the cap, so 60 becomes 40 and not 36.5. From 40, silence
        // empties the sum in 12 steps.
        currentNoiseSum = glm::clamp(currentNoiseSum - noiseDecayPerSecond, 0.0f, loudestKeptNoise);
        co_await WaitSeconds(1);
    }
}

}  // namespace Game
