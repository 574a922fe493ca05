/*
 * Makes Bullet shapes from engine shapes and measures between two that stand in the world: gap,
 * overlap, sweep and ray. GapIfApart is the shared core, which tries the faces of a box first and
 * then Bullet's distance solver. MeasureGap adds a search for the depth of an overlap, and
 * SweepConvex calls it anew after each advance. A ray at a box is solved directly; at other shapes
 * it is the sweep of a point.
 */
#include "engine/physics/convex.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

namespace Engine {
namespace {

// Bullet's default rounds every edge by 4 cm, which is more than a key is thick.
constexpr double margin = 0.002;
// Half of it, 0.003, is still more than the margin of 0.002, so the thinnest box keeps a core.
constexpr float thinnest = 0.006f;
constexpr double touching = 1e-4;

const btBoxShape* AsBox(const Convex& convex) {
    return convex.shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(convex.shape) : nullptr;
}

/// The exact gap when the nearest point of the box is inside a face, as it nearly always is for floors and walls.
std::optional<Gap> GapToFace(const Convex& a, const Convex& b, const btVector3& half) {
    const btTransform toBox = b.pose.inverseTimes(a.pose);
    Gap best{-BT_LARGE_FLOAT};
    int bestAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 normal(0, 0, 0);
        normal[axis] = toBox.getOrigin()[axis] < 0 ? -1 : 1;
        const btVector3 inward = -normal * toBox.getBasis();
        const btVector3 nearest = toBox(a.shape->localGetSupportVertexWithoutMarginNonVirtual(inward)) -
                                  normal * a.shape->getMarginNonVirtual();
        const double distance = nearest.dot(normal) - half[axis];
        if (distance <= best.distance) continue;
        best = {distance, normal, nearest - normal * distance};
        bestAxis = axis;
    }
    // In an overlap the point must also lie that far in from the edges, or a side face could be
    // the nearer way out. With a half of 1 and a depth of 0.1, it may be at most 0.9 off the
    // middle.
    const double inset = std::max(0.0, -best.distance);
    for (const int axis : {(bestAxis + 1) % 3, (bestAxis + 2) % 3}) {
        if (std::abs(best.point[axis]) > half[axis] - inset) return std::nullopt;
    }
    return Gap{best.distance, b.pose.getBasis() * best.normal, b.pose(best.point)};
}

/// Nothing when the shapes overlap by more than their margins, unless that is quick to measure.
std::optional<Gap> GapIfApart(const Convex& a, const Convex& b) {
    if (const btBoxShape* box = AsBox(b)) {
        if (auto gap = GapToFace(a, b, box->getHalfExtentsWithMargin())) return gap;
    }
    btGjkEpaSolver2::sResults result;
    // Bullet measures between the cores, without margins, and fails once these overlap. Cores
    // 0.003 apart with margins of 0.002 each give a gap of -0.001.
    if (!btGjkEpaSolver2::Distance(a.shape, a.pose, b.shape, b.pose, btVector3(1, 0, 0), result)) return std::nullopt;
    const btVector3 between = result.witnesses[0] - result.witnesses[1];
    const double length = between.length();
    if (length < 1e-6) return std::nullopt;
    const btVector3 normal = between / length;
    const double otherMargin = b.shape->getMarginNonVirtual();
    return Gap{length - a.shape->getMarginNonVirtual() - otherMargin, normal,
               result.witnesses[1] + normal * otherMargin};
}

// In the space of the box, the ray is inside from its last entry over the axes to its first exit.
// With a half of 1, a start at x = -3 and a motion of 4 along x, it enters at (-1 + 3) / 4 = 0.5.
std::optional<Impact> CastRayAtBox(const btVector3& from, const btVector3& motion, const btTransform& pose,
                                   const btVector3& half) {
    const btVector3 start = pose.invXform(from);
    const btVector3 direction = motion * pose.getBasis();
    double enter = -BT_LARGE_FLOAT;
    double leave = 1;
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12) {
            if (std::abs(start[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        const double side = std::copysign(half[axis], direction[axis]);
        const double near = (-side - start[axis]) / direction[axis];
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, (side - start[axis]) / direction[axis]);
    }
    // The entry is negative for a start inside the box, and also without any motion, which skips
    // every axis.
    if (enter < 0 || enter > leave) return std::nullopt;
    const btVector3 normal = pose.getBasis().getColumn(enterAxis) * (direction[enterAxis] > 0 ? -1 : 1);
    return Impact{enter, {0, normal, from + motion * enter}};
}

}  // namespace

Bounds Bounds::Swept(const btVector3& motion) const {
    Bounds swept = *this;
    swept.min.setMin(min + motion);
    swept.max.setMax(max + motion);
    return swept;
}

bool Bounds::Meets(const Bounds& other) const {
    return TestAabbAgainstAabb2(min, max, other.min, other.max);
}

Bounds Convex::bounds() const {
    Bounds bounds;
    shape->getAabb(pose, bounds.min, bounds.max);
    return bounds;
}

std::unique_ptr<btConvexShape> MakeBulletShape(const Shape& shape) {
    const btVector3 half = ToBullet(glm::max(shape.size, thinnest) * 0.5f);
    std::unique_ptr<btConvexShape> made;
    switch (shape.kind) {
        case Shape::Kind::Sphere: return std::make_unique<btSphereShape>(half.x());
        case Shape::Kind::Capsule:
            // Bullet wants the distance between the centres of the caps: a size of 1 by 2 gives a
            // radius of 0.5 and 2 * (1 - 0.5) = 1.
            return std::make_unique<btCapsuleShape>(half.x(), std::max(0.0, 2 * (half.y() - half.x())));
        case Shape::Kind::Box: made = std::make_unique<btBoxShape>(half); break;
        case Shape::Kind::Cylinder: made = std::make_unique<btCylinderShape>(half); break;
        case Shape::Kind::Hull: {
            auto hull = std::make_unique<btConvexHullShape>();
            // Before the bounds are cached, and small because it lies outside the points.
            hull->setMargin(margin / 2);
            for (const Vec3 point : shape.points) hull->addPoint(ToBullet(point), false);
            hull->recalcLocalAabb();
            return hull;
        }
    }
    // Boxes and cylinders shrink their core by this, so the outer size stays. Spheres and capsules
    // have returned already, as their radius is their margin.
    made->setMargin(margin);
    return made;
}

Gap MeasureGap(const Convex& a, const Convex& b) {
    if (const auto gap = GapIfApart(a, b)) return *gap;
    const btVector3 apart = a.pose.getOrigin() - b.pose.getOrigin();
    // Starts the search and is the normal if that finds nothing, so it needs a length even when
    // the centres coincide.
    const btVector3 guess = apart.fuzzyZero() ? btVector3(0, 1, 0) : apart.normalized();
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Penetration(a.shape, a.pose, b.shape, b.pose, guess, result)) {
        const btVector3 out = result.witnesses[1] - result.witnesses[0];
        if (!out.fuzzyZero()) return {-out.length(), out.normalized(), result.witnesses[1]};
    }
    return {0, guess, a.pose.getOrigin()};
}

bool Overlaps(const Convex& a, const Convex& b) {
    const auto gap = GapIfApart(a, b);
    // No gap means that the cores overlap, which spares the search for the depth. Shapes that just
    // touch do not overlap.
    return !gap || gap->distance < 0;
}

// Advances until the gap is used up. With a gap of 1.02, a skin of 0.02 and a motion that closes
// 2, the first advance goes to (1.02 - 0.02) / 2 = 0.5. As both shapes are convex, none jumps over
// the contact.
std::optional<Impact> SweepConvex(const Convex& moving, const btVector3& motion, const Convex& other, double skin) {
    constexpr int maxAdvances = 32;
    Impact impact{0};
    for (int i = 0; i < maxAdvances; ++i) {
        impact.gap = MeasureGap(moving.Moved(motion * impact.fraction), other);
        const double closing = -motion.dot(impact.gap.normal);
        // The slack of half the skin keeps rounding from stopping a slide along a surface.
        if (closing < 1e-7 || impact.gap.distance - closing * (1 - impact.fraction) > skin / 2) return std::nullopt;
        // A start nearer than the skin ends here at fraction 0 if the motion leads further in.
        if (impact.gap.distance < skin + touching) break;
        impact.fraction += (impact.gap.distance - skin) / closing;
    }
    return impact;
}

std::optional<Impact> CastRay(const btVector3& from, const btVector3& motion, const Convex& other) {
    if (const btBoxShape* box = AsBox(other)) {
        return CastRayAtBox(from, motion, other.pose, box->getHalfExtentsWithMargin());
    }
    const btSphereShape point(0);
    const Convex start{&point, btTransform(btMatrix3x3::getIdentity(), from)};
    // The sweep would report a start inside as a hit at fraction 0.
    if (Overlaps(start, other)) return std::nullopt;
    return SweepConvex(start, motion, other);
}

}  // namespace Engine
