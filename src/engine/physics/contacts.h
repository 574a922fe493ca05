#pragma once

#include "engine/physics/collider.h"

// What a component implements to hear from physics. The calls reach the enabled components on the collider's object
// and on that of its rigid body. Anything may be moved, switched off or destroyed inside them.
namespace Engine {

/// Told, after each fixed step, about a trigger and a collider of a body or character inside it. Both sides are told.
/// A collider that is switched off leaves with no exit; switched on inside, it enters afresh.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// In every step of the overlap, the first included.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~TriggerListener() = default;
};

struct Collision {
    Collider& other;
    Vec3 point;
    Vec3 normal;   ///< Out of the other collider.
    Vec3 impulse;  ///< What this side received.
    float speed;   ///< Of the two against each other just before they met. The body's own is already the rebound's.
};

/// Told about solid colliders that touch, of which at least one belongs to a dynamic body. Both sides are told.
class CollisionListener {
public:
    virtual void OnCollisionEnter(const Collision&) {}
    /// In each later step, unless all bodies are asleep.
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

protected:
    ~CollisionListener() = default;
};

struct CharacterHit {
    Collider& collider;
    Vec3 point;
    Vec3 normal;  ///< Out of the collider.
};

/// On a character's object: told at the end of each move about every collider it touched, the ground last, and about
/// a dynamic body that runs into it.
class CharacterListener {
public:
    virtual void OnCharacterHit(const CharacterHit& hit) = 0;

protected:
    ~CharacterListener() = default;
};

}  // namespace Engine
