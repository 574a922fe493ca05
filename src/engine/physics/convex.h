#pragma once

#include <memory>
#include <optional>

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btTransform.h>

#include "engine/physics/collider.h"

// Geometry on Bullet's convex shapes, for this folder only. It is in double precision: in single, the nearest points
// of a small cylinder and a whole map's ground are millimetres off.
namespace Engine {

inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}

inline Vec3 FromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}

inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w).normalized(), ToBullet(position));
}

inline Quat FromBullet(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

struct Bounds {
    btVector3 min;
    btVector3 max;

    Bounds Grown(double by) const { return {min - btVector3(by, by, by), max + btVector3(by, by, by)}; }
    Bounds Swept(const btVector3& motion) const;
    bool Meets(const Bounds& other) const;
};

/// A shape somewhere in the world.
struct Convex {
    const btConvexShape* shape;
    btTransform pose;

    Bounds bounds() const;
    Convex Moved(const btVector3& by) const { return {shape, btTransform(pose.getBasis(), pose.getOrigin() + by)}; }
};

std::unique_ptr<btConvexShape> MakeBulletShape(const Shape& shape);

struct Gap {
    double distance;   ///< Negative: how deep they overlap.
    btVector3 normal;  ///< Out of the second shape.
    btVector3 point;   ///< On the second shape.
};

Gap MeasureGap(const Convex& a, const Convex& b);
bool Overlaps(const Convex& a, const Convex& b);

struct Impact {
    double fraction;
    Gap gap;
};

/// Where a moving shape comes within `skin` of another. One that is nearer than that may still move along or away.
std::optional<Impact> SweepConvex(const Convex& moving, const btVector3& motion, const Convex& other, double skin = 0);

/// Misses a shape that it starts in.
std::optional<Impact> CastRay(const btVector3& from, const btVector3& motion, const Convex& other);

}  // namespace Engine
