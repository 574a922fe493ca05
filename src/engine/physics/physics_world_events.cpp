/*
 * Works out which colliders touch or overlap after a step and tells the listeners on their objects
 * and bodies. ReportContacts compares what FindContacts gathers from Bullet's manifolds with the
 * last set in touches_, and ReportTriggers does the same with overlaps_: a new key means enter, a
 * missing one means exit. Both put the new set in place before the first callback runs. Colliders
 * are held as Presence and asked for again between callbacks, since a listener may switch one off.
 * PhysicsWorld::Step reports contacts only if a body was awake, but triggers after every step.
 */
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

// Bullet lists contact points while there is still a gap, so a new touch has to come this close or
// carry an impulse.
constexpr double touchingDistance = 0.003;

/// Tells the collider's object and its body's, unless an earlier callback has switched either collider off.
template <class Listener, class Call>
void Tell(const Presence& own, const Presence& other, const Call& call) {
    const auto still = [&] { return own.get() && other.get(); };
    if (!still()) return;
    const auto withOther = [&](Listener& listener) { call(listener, *other.get()); };
    const SceneObject& object = own.get()->object();
    TellListeners<Listener>(object, still, withOther);
    const RigidBody* body = still() ? own.get()->body() : nullptr;
    // A collider on the body's own object has been told already, and must not hear the same event
    // twice.
    if (body && &body->object() != &object) TellListeners<Listener>(body->object(), still, withOther);
}

// The second Tell checks both presences afresh, so if a's listeners switch off either collider,
// b's hear nothing.
template <class Listener>
void TellBoth(const Presence& a, const Presence& b, void (Listener::*method)(Collider&)) {
    const auto call = [method](Listener& listener, Collider& other) { (listener.*method)(other); };
    Tell<Listener>(a, b, call);
    Tell<Listener>(b, a, call);
}

// For a body, child is the index in its compound shape. Build fills solids and the child shapes in
// the same order, so it finds the part too. The clamp turns an index such as -1 into 0, and relies
// on there being at least one solid.
const ColliderState& ColliderAt(const btCollisionObject& object, int child) {
    if (PhysicsWorld::IsPart(object)) return *static_cast<const Part&>(object).owner;
    const auto& solids = PhysicsWorld::BodyOf(object).solids;
    return *solids[std::clamp<int>(child, 0, int(solids.size()) - 1)]->owner;
}

// The speed that Step noted before the solver ran. By the time contacts are reported the current
// velocity already includes the bounce. Parts count as standing still.
btVector3 VelocityBefore(const btCollisionObject& object) {
    return PhysicsWorld::IsPart(object) ? btVector3(0, 0, 0) : PhysicsWorld::BodyOf(object).velocityBefore;
}

}  // namespace

// Gives one touch for each pair of colliders, however many points they share. The first accepted
// point sets the position, normal and speed; later ones only add their impulse.
std::map<PhysicsWorld::PairKey, PhysicsWorld::Touch> PhysicsWorld::FindContacts() {
    std::map<PairKey, Touch> found;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            const ColliderState& a = ColliderAt(*manifold.getBody0(), point.m_index0);
            const ColliderState& b = ColliderAt(*manifold.getBody1(), point.m_index1);
            // Sorted, so that ids 7 and 3 give (3, 7) whichever way round Bullet holds them. The
            // order is lost here, which is why Touch keeps a and b as the manifold has them: the
            // normal points from b towards a.
            const PairKey key = std::minmax(a.id, b.id);
            // One that has begun lasts while the two stay close, so that a trembling body does not clatter.
            if (point.getDistance() > touchingDistance && point.getAppliedImpulse() <= 0 && !touches_.contains(key)) {
                continue;
            }
            const auto [entry, isNew] = found.try_emplace(key);
            Touch& touch = entry->second;
            if (isNew) {
                // The whole relative speed counts, not just the part along the normal, so a fast
                // glancing touch reports a high value too.
                const btVector3 relative = VelocityBefore(*manifold.getBody0()) - VelocityBefore(*manifold.getBody1());
                touch = {{a.presence(), b.presence()},
                         FromBullet(point.getPositionWorldOnB()),
                         FromBullet(point.m_normalWorldOnB),
                         Vec3(0),
                         float(relative.length())};
            }
            // Impulses of 2 and 3 at two points add up to 5 along the first point's normal.
            // Friction is not included.
            touch.impulse += touch.normal * float(point.getAppliedImpulse());
        }
    }
    return found;
}

void PhysicsWorld::ReportContacts() {
    // FindContacts runs before the exchange, and has to: it looks up the last step's pairs in
    // touches_.
    const auto before = std::exchange(touches_, FindContacts());
    for (const auto& [key, touch] : before) {
        if (!touches_.contains(key)) TellBoth(touch.a, touch.b, &CollisionListener::OnCollisionExit);
    }
    for (const auto& [key, touch] : touches_) {
        const bool begins = !before.contains(key);
        // The sign makes the normal point from the other collider towards the one being told:
        // where a hears (0, 1, 0), b hears (0, -1, 0).
        const auto tell = [&](const Presence& own, const Presence& other, float sign) {
            Tell<CollisionListener>(own, other, [&](CollisionListener& listener, Collider& collider) {
                const Collision collision{collider, touch.point, touch.normal * sign, touch.impulse * sign,
                                          touch.speed};
                begins ? listener.OnCollisionEnter(collision) : listener.OnCollisionStay(collision);
            });
            // Character hits are told only when a contact begins. If a callback above has ended
            // the presence, the cast of null gives null and this returns.
            if (!begins || !dynamic_cast<CharacterController*>(own.get())) return;
            Tell<CharacterListener>(own, other, [&](CharacterListener& listener, Collider& collider) {
                listener.OnCharacterHit({collider, touch.point, touch.normal * sign});
            });
        };
        tell(touch.a, touch.b, 1);
        tell(touch.b, touch.a, -1);
    }
}

void PhysicsWorld::FindTriggersAround(ColliderState& visitor) {
    const Collider& collider = *visitor.collider;
    const Filter notices = [&](const ColliderState& other) {
        const Collider& trigger = *other.collider;
        if (!trigger.isTrigger() || &trigger.object() == &collider.object() || !Interact(collider, trigger))
            return false;
        // A body or character does not set off the triggers that it carries.
        return !other.visits ||
               !(trigger.object().IsBelow(collider.object()) || (trigger.body() && trigger.body() == collider.body()));
    };
    // A fast body also enters what it has flown through, and leaves that in the next step.
    const btVector3 back = visitor.body ? -visitor.body->travel : btVector3(0, 0, 0);
    // After a sweep the search has to be repeated in the next step, without the travel, or a
    // trigger that was merely flown through would never get its exit.
    visitor.overlapsStale = !back.isZero();
    visitor.triggersAround.clear();
    for (const auto& own : visitor.parts) {
        for (const Part* other : PartsIn(own->bounds.Swept(back), notices)) {
            if (Overlaps(own->convex(), other->convex()) ||
                (!back.isZero() && SweepConvex(own->convex(), back, other->convex()))) {
                // A trigger met by several parts is listed several times; try_emplace in
                // ReportTriggers drops the repeats.
                visitor.triggersAround.push_back(other->owner->presence());
            }
        }
    }
}

void PhysicsWorld::ReportTriggers() {
    std::map<PairKey, Pair> now;
    for (ColliderState* visitor : visitors_) {
        // A visitor whose overlaps are not stale keeps the list from its last search, which saves
        // the query.
        if (visitor->overlapsStale) FindTriggersAround(*visitor);
        for (const Presence& trigger : visitor->triggersAround) {
            now.try_emplace(std::minmax(trigger.id, visitor->id), Pair{trigger, visitor->presence()});
        }
    }
    const auto before = std::exchange(overlaps_, std::move(now));
    // Exits first: whoever steps from one ladder or zone into the next ends up inside.
    for (const auto& [key, pair] : before) {
        if (!overlaps_.contains(key)) TellBoth(pair.a, pair.b, &TriggerListener::OnTriggerExit);
    }
    for (const auto& [key, pair] : overlaps_) {
        if (!before.contains(key)) TellBoth(pair.a, pair.b, &TriggerListener::OnTriggerEnter);
        // Stay follows enter within the same step, whereas a contact's first step brings enter
        // alone.
        TellBoth(pair.a, pair.b, &TriggerListener::OnTriggerStay);
    }
}

}  // namespace Engine
