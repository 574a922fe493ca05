#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

constexpr double sleepSpeed = 0.1;
constexpr double sleepSpin = 0.6;
/// A limb that lies against its limit never stops twitching by itself.
constexpr double limbSleepFactor = 4;
constexpr double rollingFriction = 0.004;
/// Bodies turn as if they were at least this big, which keeps cards and keys from fluttering and limbs from shaking.
constexpr double leastExtent = 0.1;
constexpr double leastJointedExtent = 0.4;
/// How far a swept body is let into what it hits, so that the next step finds the contact.
constexpr double bite = 0.002;
/// A face whose normal rises less than this is a wall's.
constexpr double wallSlope = 0.5;

int DepthOf(const SceneObject& object) {
    return object.parent() ? 1 + DepthOf(*object.parent()) : 0;
}

/// Each shape weighs as much as the box around it.
btVector3 MassCenterOf(const btCompoundShape& compound) {
    btVector3 moment(0, 0, 0);
    double volume = 0;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        Bounds bounds;
        compound.getChildShape(i)->getAabb(btTransform::getIdentity(), bounds.min, bounds.max);
        const btVector3 size = bounds.max - bounds.min;
        volume += size.x() * size.y() * size.z();
        moment += compound.getChildTransform(i).getOrigin() * size.x() * size.y() * size.z();
    }
    return volume > 0 ? moment / volume : moment;
}

btTransform PoseOf(const Transform& transform) {
    return ToBullet(transform.position(), transform.rotation());
}

}  // namespace

void PhysicsWorld::Add(RigidBody& body) {
    InvalidateAllBelow(body.object());
    if (body.isKinematic()) return;
    bodies_.push_back(body.state_.get());
    bodiesDirty_ = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
    BodyState& state = *body.state_;
    Unbuild(state);
    for (ColliderState* collider : std::exchange(state.colliders, {})) collider->body = nullptr;
    std::erase(bodies_, &state);
    InvalidateAllBelow(body.object());
}

void PhysicsWorld::Add(Joint& joint) {
    joints_.push_back(&joint);
    bodiesDirty_ = true;
}

void PhysicsWorld::Remove(Joint& joint) {
    Unbuild(*joint.state_);
    std::erase(joints_, &joint);
}

void PhysicsWorld::SyncBodies() {
    for (BodyState* state : bodies_) {
        const Transform& transform = state->body->transform();
        if (!state->rigid || transform.version() == state->version) continue;
        // Somebody else has moved the object.
        state->version = transform.version();
        state->rigid->setCenterOfMassTransform(PoseOf(transform) * btTransform({0, 0, 0, 1}, state->massCenter));
        state->rigid->activate();
        dynamics_.updateSingleAabb(state->rigid.get());
    }
    if (!bodiesDirty_) return;
    for (BodyState* state : bodies_) {
        if (!state->rigid) Build(*state);
    }
    std::ranges::stable_sort(bodies_, {}, &BodyState::depth);
    for (Joint* joint : joints_) {
        if (!joint->state_->constraint) Build(*joint);
    }
    bodiesDirty_ = false;
}

void PhysicsWorld::Build(BodyState& state) {
    RigidBody& body = *state.body;
    const btTransform pose = PoseOf(body.transform());
    state.version = body.transform().version();
    state.depth = DepthOf(body.object());
    state.jointed = std::ranges::any_of(joints_, [&](const Joint* joint) {
        return &joint->object() == &body.object() || joint->connectedBody == &body;
    });

    state.shape = std::make_unique<btCompoundShape>(false);
    bool round = false;
    for (const ColliderState* collider : state.colliders) {
        if (collider->collider->isTrigger()) continue;
        for (const auto& part : collider->parts) {
            state.solids.push_back(part.get());
            state.shape->addChildShape(pose.inverseTimes(part->getWorldTransform()), part->shape.get());
            round |= !part->shape->isPolyhedral();
        }
    }
    Bounds bounds;
    state.shape->getAabb(btTransform::getIdentity(), bounds.min, bounds.max);
    state.massCenter = MassCenterOf(*state.shape);
    for (int i = 0; i < state.shape->getNumChildShapes(); ++i) {
        btTransform child = state.shape->getChildTransform(i);
        child.getOrigin() -= state.massCenter;
        state.shape->updateChildTransform(i, child);
    }

    btVector3 extents = bounds.max - bounds.min;
    state.thickness = extents[extents.minAxis()];
    extents.setMax(btVector3(1, 1, 1) * (state.jointed ? leastJointedExtent : leastExtent));
    btVector3 inertia(0, 0, 0);
    if (!body.upright) btBoxShape(extents / 2).calculateLocalInertia(body.mass, inertia);

    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, state.shape.get(), inertia);
    info.m_startWorldTransform = pose * btTransform({0, 0, 0, 1}, state.massCenter);
    info.m_friction = body.friction;
    info.m_rollingFriction = info.m_spinningFriction = round && !body.upright ? rollingFriction : 0;
    info.m_restitution = state.jointed ? 0 : body.bounce;
    info.m_linearDamping = body.drag;
    info.m_angularDamping = state.jointed ? std::max(body.angularDrag, 0.9f) : body.angularDrag;
    info.m_linearSleepingThreshold = sleepSpeed * (state.jointed ? limbSleepFactor : 1);
    info.m_angularSleepingThreshold = sleepSpin * (state.jointed ? limbSleepFactor : 1);
    state.rigid = std::make_unique<btRigidBody>(info);
    state.rigid->setUserPointer(&state);
    state.rigid->setFlags(BT_DISABLE_WORLD_GRAVITY);
    state.rigid->setGravity({0, body.gravity ? -gravity_ : 0, 0});
    dynamics_.addRigidBody(state.rigid.get(), BodyGroup, BodyGroup | SolidGroup);
    body.pushed_ = true;
}

void PhysicsWorld::Unbuild(BodyState& state) {
    bodiesDirty_ = true;
    if (!state.rigid) return;
    for (Joint* joint : joints_) {
        if (std::ranges::count(joint->state_->bodies, &state) > 0) Unbuild(*joint->state_);
    }
    dynamics_.removeRigidBody(state.rigid.get());
    state.rigid.reset();
    state.shape.reset();
    state.solids.clear();
}

void PhysicsWorld::Build(Joint& joint) {
    const RigidBody* ownBody = joint.object().Get<RigidBody>();
    if (!ownBody || !joint.connectedBody) return;
    const BodyState& own = *ownBody->state_;
    const BodyState& other = *joint.connectedBody->state_;
    if (!own.rigid || !other.rigid) return;

    JointState& state = *joint.state_;
    btTransform ownFrame(state.own.getBasis(), state.own.getOrigin() - own.massCenter);
    btTransform otherFrame(state.connected.getBasis(), state.connected.getOrigin() - other.massCenter);
    if (joint.hinge) {
        // Bullet's hinge turns about z.
        const btTransform zToX(btQuaternion({0, 1, 0}, SIMD_HALF_PI));
        auto hinge = std::make_unique<btHingeConstraint>(*own.rigid, *other.rigid, ownFrame * zToX, otherFrame * zToX);
        hinge->setLimit(btRadians(joint.hinge->x), btRadians(joint.hinge->y));
        state.constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*other.rigid, *own.rigid, otherFrame, ownFrame);
        cone->setLimit(btRadians(joint.swing), btRadians(joint.swing), btRadians(joint.twist));
        state.constraint = std::move(cone);
    }
    state.bodies = {&own, &other};
    dynamics_.addConstraint(state.constraint.get(), true);
}

void PhysicsWorld::Unbuild(JointState& state) {
    if (state.constraint) dynamics_.removeConstraint(state.constraint.get());
    state.constraint.reset();
    state.bodies = {};
}

void PhysicsWorld::ApplyAngularImpulse(RigidBody& body, const std::function<btVector3(const btRigidBody&)>& impulse) {
    Sync();
    const auto& rigid = body.state_->rigid;
    if (!rigid) return;
    body.spin_ += FromBullet(rigid->getInvInertiaTensorWorld() * impulse(*rigid));
    body.pushed_ = true;
}

void PhysicsWorld::Step() {
    Sync();
    bool anyAwake = false;
    for (BodyState* state : bodies_) {
        btRigidBody& rigid = *state->rigid;
        if (std::exchange(state->body->pushed_, false)) {
            rigid.setLinearVelocity(ToBullet(state->body->velocity_));
            rigid.setAngularVelocity(ToBullet(state->body->spin_));
            rigid.activate();
        }
        state->velocityBefore = rigid.getLinearVelocity();
        state->centerBefore = rigid.getCenterOfMassPosition();
        state->travel.setZero();
        anyAwake |= rigid.isActive();
    }
    if (anyAwake) {
        dynamics_.stepSimulation(Time::fixedStep, 0);
        for (BodyState* state : bodies_) StopAtFirstImpact(*state);
        MoveObjects();
        ReportContacts();
        Sync();
    }
    ReportTriggers();
}

void PhysicsWorld::StopAtFirstImpact(BodyState& state) {
    btRigidBody& rigid = *state.rigid;
    const btVector3 motion = rigid.getCenterOfMassPosition() - state.centerBefore;
    const double harmlessDepth = std::clamp(state.thickness / 4, 0.004, 0.02);
    const double length = motion.length();
    if (motion.fuzzyZero()) return;

    double fraction = 1;
    std::optional<btVector3> pinnedOn;
    for (std::size_t i = 0; i < state.solids.size(); ++i) {
        const Part& own = *state.solids[i];
        const Filter stops = [&](const ColliderState& other) {
            if (other.body == &state || (state.jointed && other.body) || other.collider->isTrigger()) return false;
            return Interact(*own.owner->collider, *other.collider);
        };
        const Convex start =
            Convex{own.shape.get(), rigid.getWorldTransform() * state.shape->getChildTransform(int(i))}.Moved(-motion);
        for (const Part* other : PartsIn(start.bounds().Swept(motion), stops)) {
            // A spinning body can pivot into what it touches. While its middle stays outside, the solver pushes it
            // back the way it came, and not on through a thin wall or under a floor's covering.
            if (const auto impact = CastRay(start.pose.getOrigin(), motion, other->convex())) {
                fraction = std::min(fraction, std::max(0.0, impact->fraction - bite / length));
                // Its middle was already at a wall's face: the solver has had its step at this contact, and pushes it
                // on across rather than back. A floor holds up what lies on it, and is left to the solver.
                if (impact->fraction * length < 2 * bite && std::abs(impact->gap.normal.y()) < wallSlope)
                    pinnedOn = impact->gap.normal;
            }
            if (length < harmlessDepth || Overlaps(start, other->convex())) continue;
            if (const auto impact = SweepConvex(start, motion, other->convex())) {
                const double closing = -motion.dot(impact->gap.normal);
                if (closing * (1 - impact->fraction) < harmlessDepth) continue;
                fraction = std::min(fraction, impact->fraction + bite / closing);
            }
        }
    }
    // It keeps its speed, so that the next step has a proper collision; but a thing held at a face loses what takes it
    // in, or it would hang there gathering speed instead of sliding along it.
    if (fraction < 1) rigid.translate(motion * (fraction - 1));
    if (pinnedOn) {
        const btVector3 velocity = rigid.getLinearVelocity();
        const double into = velocity.dot(*pinnedOn);
        if (into < 0) rigid.setLinearVelocity(velocity - *pinnedOn * into);
    }
    if (length * fraction > state.thickness) state.travel = motion * fraction;
}

void PhysicsWorld::MoveObjects() {
    for (BodyState* state : bodies_) {
        RigidBody& body = *state->body;
        body.velocity_ = FromBullet(state->rigid->getLinearVelocity());
        body.spin_ = FromBullet(state->rigid->getAngularVelocity());
        // A sleeping body's object has been carried off if its parent is a body too.
        if (!state->rigid->isActive() && body.transform().version() == state->version) continue;
        const btTransform pose = state->objectPose();
        body.transform().SetPose(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        state->version = body.transform().version();
    }
}

}  // namespace Engine
