/*
 * Moves an upright cylinder through the physics world and tells listeners what it met. Move()
 * gathers the parts nearby and gives a Walker those that may stop it. The Walker frees the
 * cylinder of overlaps, then goes up, along and down in that order. Its sweeps run through
 * Advance(), which moves the body, shortens the motion and records the hit for the later report.
 * The starting pose comes from the physics part, and the object's transform receives the
 * difference before any listener runs.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

/// The gap that a character keeps to everything, so that a slide never starts in contact.
constexpr double skin = 0.005;
constexpr int maxSlides = 6;
/// A step is tried with at least this stride: a shorter one would land on the very edge and slip off.
constexpr double leastStride = 0.03;
constexpr double farthestEscape = 1.0;
const btVector3 up(0, 1, 0);

btVector3 Level(const btVector3& v) {
    return {v.x(), 0, v.z()};
}

// At 50 degrees the normal's y must be at least 0.643: a 45 degree slope (0.707) passes, one of 60
// degrees (0.5) does not. A ceiling's y is negative and fails too.
bool IsWalkable(const btVector3& normal) {
    return normal.y() >= std::cos(btRadians(Walking::slopeLimit));
}

/// One move of a character's cylinder among the parts near it.
class Walker {
public:
    using Hit = PhysicsWorld::Hit;

    Walker(const Convex& body, std::vector<const Part*> obstacles) : body_(body), obstacles_(std::move(obstacles)) {}

    const Convex& body() const { return body_; }
    const std::vector<Hit>& hits() const { return hits_; }
    const Part* ground() const { return ground_; }

    /// False when the pushes contradict each other, as between a floor and a low ceiling.
    bool PushOut() {
        // Each push takes the deepest overlap and leaves a gap of one skin: at a distance of -0.01
        // the body moves 0.015 along the normal. The result counts only if a ray from the start
        // reaches it, or a push could carry the body through a thin wall. On failure the start is
        // restored.
        const Convex start = body_;
        for (int round = 0; round < maxSlides; ++round) {
            const std::optional<Gap> gap = DeepestOverlap(body_);
            if (!gap) {
                if (round == 0 || CanReach(start, body_)) return true;
                break;
            }
            body_ = body_.Moved(gap->normal * (skin - gap->distance));
        }
        body_ = start;
        return false;
    }

    /// Goes to the nearest free place that is not behind a wall, if there is one.
    void Escape() {
        constexpr int directions = 12;
        constexpr double stride = 0.1;
        // Rings from 0.1 m to 1 m, each tried level first and then a step height up, in directions
        // 30 degrees apart. If no place fits, the body stays where it is.
        for (double distance = stride; distance <= farthestEscape; distance += stride) {
            for (const double rise : {0.0, double(Walking::stepHeight)}) {
                for (int i = 0; i < directions; ++i) {
                    const btVector3 out = btVector3(distance, rise, 0).rotate(up, SIMD_2_PI * i / directions);
                    const Convex place = body_.Moved(out);
                    if (!IsFree(place) || !CanReach(body_, place)) continue;
                    body_ = place;
                    return;
                }
            }
        }
    }

    /// Straight on, up to the first thing in the way. `motion` is left with what remains.
    std::optional<Hit> Advance(btVector3& motion) {
        if (motion.length2() < 1e-12) return std::nullopt;
        const Bounds reach = body_.bounds().Swept(motion);
        std::optional<Hit> first;
        for (const Part* part : obstacles_) {
            if (!part->bounds.Meets(reach)) continue;
            const auto impact = SweepConvex(body_, motion, part->convex(), skin);
            if (impact && (!first || impact->fraction < first->impact.fraction)) first = Hit{part, *impact};
        }
        // With a hit at fraction 0.25 of a 0.4 m motion, the body goes 0.1 m and 0.3 m remain for
        // the caller to redirect.
        const double fraction = first ? first->impact.fraction : 1;
        body_ = body_.Moved(motion * fraction);
        motion *= 1 - fraction;
        if (first) hits_.push_back(*first);
        return first;
    }

    /// Returns how far it got.
    double Rise(double height) {
        btVector3 motion = up * height;
        Advance(motion);
        return height - motion.y();
    }

    // The only place that sets ground_, so a move without a downward part ends ungrounded.
    // Walkable ground ends the fall at once, without drifting downhill; steep ground turns the
    // rest of the motion along its surface.
    void Fall(double depth) {
        btVector3 motion = up * -depth;
        std::optional<btVector3> lastNormal;
        for (int slide = 0; slide < maxSlides && motion.y() < 0; ++slide) {
            const auto hit = Advance(motion);
            if (!hit) return;
            const btVector3& normal = hit->impact.gap.normal;
            if (IsWalkable(normal)) {
                ground_ = hit->part;
                return;
            }
            // Takes out what goes into the surface: 1 m straight down on a 60 degree slope with
            // normal (0.87, 0.5, 0) becomes (0.43, -0.75, 0).
            const btVector3 slid = motion - normal * motion.dot(normal);
            if (lastNormal && slid.dot(*lastNormal) < 0) {
                // Sliding off this surface would lead back into the previous one, so the motion
                // follows the line where both meet. Parallel surfaces have no such line.
                const btVector3 crease = lastNormal->cross(normal);
                if (crease.fuzzyZero()) return;
                motion = crease * (motion.dot(crease) / crease.length2());
            } else {
                motion = slid;
            }
            lastNormal = normal;
        }
    }

    void Walk(const btVector3& motion, double stepOffset) {
        const btVector3 start = body_.pose.getOrigin();
        Walker stepping = *this;
        if (!Slide(motion) || stepOffset <= 0) return;

        const btVector3 direction = motion.normalized();
        const double risen = stepping.Rise(stepOffset + skin);
        stepping.Slide(direction * std::max(motion.length(), leastStride));
        btVector3 down = up * -risen;
        const auto landing = stepping.Advance(down);
        if (!landing || !IsWalkable(landing->impact.gap.normal)) return;
        const btVector3 stepped = stepping.body_.pose.getOrigin() - start;
        const btVector3 slid = body_.pose.getOrigin() - start;
        // A landing at the old level is no step, and the raised slide may have run on up a slope.
        // With a stepOffset of 0.35 the rise must lie between 0.0025 and 0.36.
        if (stepped.y() < skin / 2 || stepped.y() > stepOffset + 2 * skin) return;
        // The step must get farther in the wanted direction, or the slide stands. Only the body is
        // taken over: the attempt's hits are dropped, and the slide's stay for the report.
        if (stepped.dot(direction) > slid.dot(direction) + 1e-4) body_ = stepping.body_;
    }

private:
    /// Along walls and up slopes. True when a wall was in the way.
    bool Slide(btVector3 motion) {
        const btVector3 wanted = motion;
        std::optional<btVector3> lastWall;
        for (int slide = 0; slide < maxSlides; ++slide) {
            const auto hit = Advance(motion);
            if (!hit) break;
            const btVector3& normal = hit->impact.gap.normal;
            motion = Level(motion);
            if (IsWalkable(normal)) {
                // Keeps the rest in the slope's plane without slowing its level part: 1 m against
                // a 45 degree slope gets y = 1.
                motion.setY(-motion.dot(normal) / normal.y());
                continue;
            }
            // A steep slope counts as an upright wall, or one could creep up it.
            if (Level(normal).length2() < 1e-6) return true;
            const btVector3 wall = Level(normal).normalized();
            // Only the part going into the wall is removed: (1, 0, 0) against the normal (-0.71,
            // 0, 0.71) leaves (0.5, 0, 0.5).
            motion -= wall * std::min(0.0, motion.dot(wall));
            // The slide ends when it would press into the previous wall or no longer goes the
            // wanted way.
            const bool cornered = lastWall && motion.dot(*lastWall) < -1e-9;
            if (cornered || motion.dot(wanted) <= 0) return true;
            lastWall = wall;
        }
        return lastWall.has_value();
    }

    /// Dynamic bodies do not count: they are the ones that give way.
    std::optional<Gap> DeepestOverlap(const Convex& place) const {
        // Anything nearer than 0.4 skins (0.002) counts, touching or not. PushOut() aims for a
        // full skin, so rounding does not bring a freed body back under this limit.
        const Bounds bounds = place.bounds();
        std::optional<Gap> deepest;
        for (const Part* part : obstacles_) {
            if (part->owner->body || !part->bounds.Meets(bounds)) continue;
            const Gap gap = MeasureGap(place, part->convex());
            if (gap.distance < (deepest ? deepest->distance : skin * 0.4)) deepest = gap;
        }
        return deepest;
    }

    bool IsFree(const Convex& place) const {
        const Bounds bounds = place.bounds();
        return std::ranges::none_of(obstacles_, [&](const Part* part) {
            return !part->owner->body && part->bounds.Meets(bounds) && Overlaps(place, part->convex());
        });
    }

    bool CanReach(const Convex& from, const Convex& to) const {
        const btVector3 motion = to.pose.getOrigin() - from.pose.getOrigin();
        return std::ranges::none_of(obstacles_, [&](const Part* part) {
            return !part->owner->body && CastRay(from.pose.getOrigin(), motion, part->convex());
        });
    }

    Convex body_;
    std::vector<const Part*> obstacles_;
    std::vector<Hit> hits_;
    const Part* ground_ = nullptr;
};

struct Touched {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
};

/// What was run into on the way and what is touched at the end, each collider once and the ground last.
std::vector<Touched> ListTouched(const Walker& walker, const std::vector<const Part*>& near) {
    const Bounds bounds = walker.body().bounds();
    std::vector<Touched> touched;
    const auto add = [&](const Part& part, const Gap& gap) {
        Vec3 point = FromBullet(gap.point);
        // The cylinder's side touches along a line, whose middle is the fair place to push.
        if (std::abs(gap.normal.y()) < 0.1) {
            // A cylinder from 0 to 1.8 beside a crate from 0 to 1 is touched at 0.5.
            point.y =
                float(std::max(bounds.min.y(), part.bounds.min.y()) + std::min(bounds.max.y(), part.bounds.max.y())) /
                2;
        }
        // A later contact replaces the collider's earlier entry and goes to the end. Fall() stops
        // at the ground, so that hit is added last.
        std::erase_if(touched, [&](const Touched& entry) { return entry.collider == part.owner->collider; });
        touched.push_back({part.owner->collider, point, FromBullet(gap.normal)});
    };
    for (const Part* part : near) {
        if (part == walker.ground() || !part->bounds.Meets(bounds)) continue;
        const Gap gap = MeasureGap(walker.body(), part->convex());
        if (gap.distance < 1.5 * skin) add(*part, gap);
    }
    for (const auto& hit : walker.hits()) add(*hit.part, hit.impact.gap);
    return touched;
}

}  // namespace

void CharacterController::Describe(Fields& fields) {
    fields("radius", radius_);
    fields("height", height_);
    fields("center", center_);
    fields("stepOffset", stepOffset);
    fields.Expect(radius_ > 0, "radius", "a positive number");
    fields.Expect(height_ > 0, "height", "a positive number");
}

std::vector<Shape> CharacterController::shapes() const {
    const float top = center_.y + height_ / 2;
    const float bottom = standsOnOrigin_ ? 0 : top - height_;
    return {{Shape::Kind::Cylinder,
             {center_.x, (top + bottom) / 2, center_.z},
             noRotation,
             {2 * radius_, top - bottom, 2 * radius_}}};
}

Vec3 CharacterController::feet() const {
    const Shape shape = shapes().front();
    return transform().ToWorld(shape.center - Axis::up * (shape.size.y / 2));
}

void CharacterController::SetHeight(float height) {
    if (std::exchange(height_, height) != height) Reshape();
}

void CharacterController::SetCenter(Vec3 center) {
    if (std::exchange(center_, center) != center) Reshape();
}

void CharacterController::StandOnOrigin() {
    standsOnOrigin_ = true;
    Reshape();
}

void CharacterController::Move(Vec3 motion) {
    if (!live()) return;
    auto& world = Runtime::Get<PhysicsWorld>();
    world.Sync();
    const Part& own = *PhysicsWorld::StateOf(*this).parts.front();
    // Read after Sync(). The identity basis keeps the cylinder upright however its object is
    // tilted.
    const Convex start{own.shape.get(), btTransform(btMatrix3x3::getIdentity(), own.getWorldTransform().getOrigin())};

    // Covers the motion in whatever direction it turns, plus the distance that Escape() may
    // search. Without that margin it could pick a place inside something it was not given.
    const std::vector<const Part*> near =
        world.PartsIn(start.bounds().Grown(glm::length(motion) + farthestEscape), [&](const ColliderState& state) {
            const Collider& other = *state.collider;
            if (other.isTrigger() || !world.Interact(*this, other)) return false;
            return !state.visits || (&other.object() != &object() && !other.object().IsBelow(object()));
        });
    // `near` stays whole for the report; only the copy loses what does not stop this character.
    std::vector<const Part*> obstacles = near;
    std::erase_if(obstacles, [this](const Part* part) {
        return (stoppedBy != StoppedBy::Everything && part->owner->body) ||
               (stoppedBy == StoppedBy::SceneryOnly && part->owner->visits);
    });

    Walker walker(start, std::move(obstacles));
    // Overlaps go first, so that the sweeps start free. The downward part comes last, to find the
    // ground beneath the place that the level part has reached.
    if (!walker.PushOut()) walker.Escape();
    if (motion.y > 0) walker.Rise(motion.y);
    walker.Walk(ToBullet(Flat(motion)), stepOffset);
    if (motion.y < 0) walker.Fall(-motion.y);

    grounded_ = walker.ground() != nullptr;
    const std::vector<Touched> touched = ListTouched(walker, near);
    const Vec3 moved = FromBullet(walker.body().pose.getOrigin() - start.pose.getOrigin());
    // Added as an offset, because the cylinder's centre need not be the object's origin. Tiny
    // remainders leave the transform untouched.
    if (glm::length(moved) > 1e-6f) transform().SetPosition(transform().position() + moved);

    // Listeners find the new position and isGrounded() in place. One of them may remove or switch
    // off a collider still to come, hence the Ref and the live() test.
    for (const Touched& entry : touched) {
        TellListeners<CharacterListener>(
            object(), [&] { return entry.collider && entry.collider->live(); },
            [&](CharacterListener& listener) {
                listener.OnCharacterHit({*entry.collider, entry.point, entry.normal});
            });
    }
}

}  // namespace Engine
