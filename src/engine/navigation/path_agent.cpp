/*
 * Walks an object along the paths that NavMesh finds for it. OnUpdate drives everything: it
 * searches when the destination is new or the time is up, tests for arrival, moves on to the next
 * corner, works out a wanted position, commits it and compares it with what was really covered.
 * Normally the controller moves the body and may stop it short; on links, or after long blocking,
 * the transform is set directly. The time spent blocked, kept by WatchProgress, decides how much
 * the agent lets itself be stopped by.
 */
#include "engine/navigation/path_agent.h"

#include "engine/physics/character_controller.h"

namespace Engine {
namespace {

constexpr float cornerReach = 0.15f;
/// From this near, a corner also counts as passed once the agent is beyond it.
constexpr float cornerPassReach = 0.45f;
// Serves as the height within which two points count as one floor, and as the jump between updates
// that counts as being moved from outside.
constexpr float sameFloor = 1;
constexpr float gravity = 9.81f;
/// Pressed down this fast, it stays on stairs going down.
constexpr float groundingSpeed = 3;
constexpr float leastTurningPace = 0.35f;

// An agent that is held up gets less polite by stages, so that nothing can trap it: it shoves loose things, then
// ignores whoever is in its way, and at last squeezes past scenery that the mesh did not know about.
constexpr float shoveAfterSeconds = 0.25f;
constexpr float bargeAfterSeconds = 1;
constexpr float squeezeAfterSeconds = 4;
constexpr float freeAfterMetres = 1;

Vec3 StepTowards(Vec3 from, Vec3 to, float step) {
    return from + ClampLength(to - from, step);
}

bool IsWithin(Vec3 position, Vec3 target, float reach) {
    return glm::length(Flat(target - position)) <= reach && std::abs(target.y - position.y) < sameFloor;
}

}  // namespace

void PathAgent::Describe(Fields& fields) {
    fields("canMove", canMove);
    fields("canSearch", canSearch);
    fields("maxSpeed", maxSpeed);
    fields("endReachedDistance", endReachedDistance);
    fields("acceleration", acceleration);
    fields("rotationSpeed", rotationSpeed);
    fields("repathSeconds", repathSeconds);
    fields.AfterLinking([this, data = fields.data()] {
        if (!object().Get<CharacterController>()) data.Fail("expected a CharacterController on the same object");
    });
}

CharacterController& PathAgent::controller() const {
    return object().Require<CharacterController>();
}

void PathAgent::OnCreate() {
    controller().StandOnOrigin();
}

// The destination is forgotten too, so an agent that is enabled again stands still until it gets a
// new one.
void PathAgent::OnDisable() {
    ClearPath();
}

// Only takes note; the search follows in the next update that allows it. Until then the old path
// no longer counts as arrival.
void PathAgent::SetDestination(Vec3 destination) {
    destination_ = destination;
    destinationIsNew_ = true;
}

void PathAgent::SearchPath() {
    if (!destination_) return;
    untilSearch_ = repathSeconds;
    // A repeated search for the same destination keeps reached_, so an agent that has arrived does
    // not set off again every repathSeconds.
    if (std::exchange(destinationIsNew_, false)) reached_ = false;
    NavMesh* mesh = NavMesh::Current();
    OnPathComputed(mesh ? mesh->FindPath(feetPosition(), *destination_) : NavPath{});
}

void PathAgent::ClearPath() {
    destination_.reset();
    path_ = {};
    link_.reset();
    nextCorner_ = 0;
    velocity_ = Vec3(0);
    speed_ = fallSpeed_ = blockedSeconds_ = 0;
    reached_ = destinationIsNew_ = false;
}

void PathAgent::OnPathComputed(const NavPath& path) {
    // The way has opened, or the agent has been moved, since it arrived.
    if (path.found() && !IsWithin(feetPosition(), path.end(), endReachedDistance + cornerReach)) reached_ = false;
    // Progress along the old path is void, and so is a climb under way, which is why OnUpdate does
    // not search during one.
    path_ = path;
    nextCorner_ = 0;
    link_.reset();
}

void PathAgent::OnDestinationReached() {
    speed_ = 0;
}

void PathAgent::CommitPose(Vec3 position, Quat rotation) {
    if (rotation != transform().rotation()) transform().SetRotation(rotation);
    // Move may stop short at obstacles, so callers must read feetPosition() afterwards instead of
    // relying on `position`.
    if (controller().live() && !PassesThroughScenery()) {
        controller().Move(position - feetPosition());
    } else if (position != feetPosition()) {
        transform().SetPosition(position);
    }
}

Vec3 PathAgent::steeringTarget() const {
    if (!path_.found()) return feetPosition();
    // A new path begins where the agent stands, which is no direction.
    const std::size_t next = path_.corners[0].link ? nextCorner_ : std::max<std::size_t>(nextCorner_, 1);
    return path_.corners[std::min(next, path_.corners.size() - 1)].position;
}

bool PathAgent::onLastPathPart() const {
    return !link_ && std::ranges::none_of(path_.corners.begin() + std::ptrdiff_t(nextCorner_), path_.corners.end(),
                                          [](const NavPath::Corner& corner) { return bool(corner.link); });
}

bool PathAgent::PassesThroughScenery() const {
    return link_ || blockedSeconds_ > squeezeAfterSeconds;
}

void PathAgent::OnUpdate() {
    const float seconds = Time::Delta();
    if (seconds <= 0) return;
    if (glm::distance(feetPosition(), lastPosition_) > sameFloor) {
        // Somebody has put it elsewhere.
        link_.reset();
        untilSearch_ = 0;
    }
    // Nothing is searched on a link. A new destination is searched for even while canMove is off,
    // a repeated search waits for it.
    untilSearch_ -= seconds;
    if (canSearch && !link_ && (destinationIsNew_ || (canMove && untilSearch_ <= 0))) SearchPath();
    // Being near the end is not enough, as a path may pass close by it and still have a long loop
    // to go. With an endReachedDistance of 0.5, at most 2 * 0.5 + 0.45 = 1.45 m of path may be
    // left.
    if (canMove && !link_ && !reached_ && !destinationIsNew_ && path_.found() && onLastPathPart() &&
        RemainingDistance() <= 2 * endReachedDistance + cornerPassReach &&
        IsWithin(feetPosition(), path_.end(), std::max(endReachedDistance, cornerReach))) {
        reached_ = true;
        OnDestinationReached();
    }
    if (!live()) return;

    const Vec3 before = feetPosition();
    const bool moving = canMove && path_.found() && !reached_;
    // Comes before the step, which needs the current corner; it may also begin a link, which is
    // then followed in this same update.
    if (moving && !link_) PassCorners(before);
    if (!moving) speed_ = blockedSeconds_ = 0;
    Vec3 wanted = !moving ? before : link_ ? FollowLink(before, seconds) : Walk(before, seconds);
    if (controller().live() && !PassesThroughScenery()) {
        // Falling starts at the grounding speed and gains 9.81 m/s each second, so after 0.1 s in
        // the air it is about 3.98 m/s. On links and while squeezing through, gravity is left out.
        fallSpeed_ =
            controller().isGrounded() ? groundingSpeed : std::max(groundingSpeed, fallSpeed_ + gravity * seconds);
        wanted.y = before.y - fallSpeed_ * seconds;
    }

    CommitPose(wanted, Turn(wanted - before, seconds));
    lastPosition_ = feetPosition();
    velocity_ = (lastPosition_ - before) / seconds;
    WatchProgress(Flat(wanted - before), Flat(lastPosition_ - before), seconds);
    // Cleared only after the pose is set, so that the last step of a climb is still free of
    // collisions and gravity.
    if (link_ && link_->empty()) link_.reset();
}

float PathAgent::RemainingDistance() const {
    float distance = 0;
    Vec3 from = feetPosition();
    for (std::size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        // The exchange yields the previous point and moves `from` on to this corner. Heights are
        // left out, and without corners the result is 0.
        distance += glm::length(Flat(path_.corners[i].position - std::exchange(from, path_.corners[i].position)));
    }
    return distance;
}

void PathAgent::PassCorners(Vec3 position) {
    // Stops before the last corner, so nextCorner_ stays a valid index for Walk; the last one is
    // left to the arrival test.
    for (; nextCorner_ + 1 < path_.corners.size(); ++nextCorner_) {
        const NavPath::Corner& corner = path_.corners[nextCorner_];
        const Vec3 after = path_.corners[nextCorner_ + 1].position;
        if (corner.link) {
            if (!IsWithin(position, corner.position, cornerPassReach)) return;
            // The climb goes vertically at the lower end and across at the upper height. From (0,
            // 0, 0) to (1, 3, 0) it passes (0, 3, 0), first up and then over; on the way back it
            // passes the same point, first over and then down.
            const Vec3 lower = corner.position.y < after.y ? corner.position : after;
            link_ = Climb{corner.position, {lower.x, std::max(corner.position.y, after.y), lower.z}, after};
            ++nextCorner_;
            return;
        }
        // The first corner is only the nearest point of the mesh to where the agent stood.
        const bool beyond = nextCorner_ == 0 || glm::dot(Flat(position - corner.position), after - corner.position) > 0;
        if (!IsWithin(position, corner.position, beyond ? cornerPassReach : cornerReach)) return;
    }
}

Vec3 PathAgent::Walk(Vec3 position, float seconds) {
    const Vec3 target = path_.corners[nextCorner_].position;
    // It keeps exactly to the path, where drifting wide would mean a wall or a drop, and slows while it turns.
    const float facing = enableRotation ? glm::dot(transform().forward(), Normalized(Flat(target - position))) : 1;
    // Braking from speed v takes v² / 2a, so the root of a * d stops within half the distance
    // left: with an acceleration of 4 and 1 m to go, 2 m/s need 0.5 m.
    const float stoppable = std::sqrt(acceleration * RemainingDistance());
    const float wanted = isStopped ? 0 : std::min(maxSpeed * std::max(facing, leastTurningPace), stoppable);
    speed_ = MoveTowards(speed_, wanted, acceleration * seconds);
    // Normally only the fall in OnUpdate sets the height, so the target is taken level with the
    // agent. When squeezing through scenery it heads for the corner's real height.
    return StepTowards(position, PassesThroughScenery() ? target : Vec3(target.x, position.y, target.z),
                       speed_ * seconds);
}

// Needs at least one point left, which OnUpdate ensures by dropping an empty link. At most one
// point is passed in an update.
Vec3 PathAgent::FollowLink(Vec3 position, float seconds) {
    speed_ = isStopped ? 0 : maxSpeed;
    position = StepTowards(position, link_->front(), speed_ * seconds);
    if (glm::distance(position, link_->front()) < 1e-3f) link_->erase(link_->begin());
    return position;
}

Quat PathAgent::Turn(Vec3 motion, float seconds) const {
    if (!enableRotation || link_ || glm::length(Flat(motion)) < 1e-4f) return transform().rotation();
    const float yaw = transform().euler().y;
    // A yaw of 0 looks along +z, so motion along +x gives 90 degrees.
    const float turn = DeltaAngle(yaw, glm::degrees(std::atan2(motion.x, motion.z)));
    // Eases out, so that small bends do not look like twitches.
    constexpr float easing = 12;
    // At 0.02 s a step is 0.24 of the remaining turn, so 2.4 degrees of 10, unless rotationSpeed
    // allows less. Clamp01 keeps long updates from turning too far.
    const float step = std::min(rotationSpeed * seconds, std::abs(turn) * Clamp01(easing * seconds));
    return FromEuler({0, yaw + std::copysign(step, turn), 0});
}

void PathAgent::WatchProgress(Vec3 wanted, Vec3 made, float seconds) {
    // Blocked means less than a tenth of the wanted way in the wanted direction, so sliding
    // sideways along a wall counts as blocked. An agent that wants no motion does not.
    if (glm::dot(made, wanted) < 0.1f * glm::dot(wanted, wanted)) {
        blockedSeconds_ += seconds;
        freeMetres_ = 0;
    } else if ((freeMetres_ += glm::length(made)) > freeAfterMetres) {
        blockedSeconds_ = 0;
    }
    using StoppedBy = CharacterController::StoppedBy;
    // After 0.25 s dynamic bodies no longer stop it, and after 1 s only scenery does. Past 4 s
    // PassesThroughScenery takes over, until the free metre is covered.
    controller().stoppedBy = blockedSeconds_ > bargeAfterSeconds   ? StoppedBy::SceneryOnly
                             : blockedSeconds_ > shoveAfterSeconds ? StoppedBy::AllButDynamicBodies
                                                                   : StoppedBy::Everything;
}

}  // namespace Engine
