/*
 * Keeps a broadphase of collider parts in step with the scene and answers rays, sweeps and
 * overlaps from it. Changes only mark a collider as dirty; Sync then rebuilds the marked ones,
 * shifts those that merely moved and turns to the bodies last. The functions of the Physics
 * namespace that search the world run Sync first, pick candidates by their bounds and then measure
 * exactly. The layer matrix and the ignored pairs meet in Interact, which the dispatcher asks
 * before Bullet collides a pair.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"

namespace Engine {
namespace {

struct PhysicsSettings {
    void Describe(Fields& fields) {
        fields("gravity", gravity);
        fields("passThrough", passThrough);
        for (const auto& [name, value] : fields.data()["passThrough"].Entries()) Read<Layer>(value.WithText(name));
    }

    float gravity = 9.81f;
    std::map<std::string, LayerMask> passThrough;
};

/// Contacts are kept a little before and after shapes touch.
constexpr double contactReach = 0.02;

template <class Visit>
struct PartVisitor : btBroadphaseRayCallback {
    explicit PartVisitor(Visit visit) : visit(visit) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The bodies' own Bullet objects are in the same broadphase. They are passed over, because
        // their colliders have parts that stand for them.
        if (PhysicsWorld::IsPart(object)) visit(static_cast<const Part&>(object));
        return true;
    }

    Visit visit;
};

}  // namespace

// Comparing ids catches a collider that was switched off and on in between: it is the same object,
// but under a new id, so what was noted about the earlier spell no longer finds it.
Collider* Presence::get() const {
    Collider* found = collider.get();
    return found && PhysicsWorld::StateOf(*found).id == id ? found : nullptr;
}

PhysicsWorld::PhysicsWorld()
    : dispatcher_(*this, configuration_), dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    const auto settings = Read<PhysicsSettings>(Content::Read("settings/physics.yaml"));
    gravity_ = settings.gravity;
    // Only clears pairs. One mention is enough for both directions, since SetLayersCollide writes
    // both rows.
    for (const auto& [name, mask] : settings.passThrough) {
        for (int other = 0; other < std::ssize(Content::project().layers); ++other) {
            if (mask.Contains({other})) SetLayersCollide(Layer::Named(name), {other}, false);
        }
    }
    dynamics_.setForceUpdateAllAabbs(false);
    btContactSolverInfo& solving = dynamics_.getSolverInfo();
    solving.m_numIterations = 20;
    // Slower impacts do not bounce, so that things come to rest.
    solving.m_restitutionVelocityThreshold = 0.8;
    // Overlaps are undone without adding speed, so that what starts inside something is not shot out of it.
    solving.m_splitImpulsePenetrationThreshold = -0.005;
    Runtime::On(Phase::FixedStep, this, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& collider) {
    collider.state_->id = ++lastId_;
    // A collider removed while dirty still has the flag, and its queued entry died with the old
    // id. Without this reset, Invalidate would take it for queued and it would never be built.
    collider.state_->dirty = false;
    Invalidate(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    // Parts go at once, so that no query finds them. The id of 0 then makes an entry still waiting
    // in the queue come to nothing.
    Unbuild(*collider.state_);
    collider.state_->id = 0;
}

void PhysicsWorld::Invalidate(Collider& collider) {
    ColliderState& state = *collider.state_;
    if (state.id == 0 || state.dirty) return;
    state.dirty = true;
    dirty_.push_back(state.presence());
}

void PhysicsWorld::InvalidateAllBelow(const SceneObject& object) {
    for (const auto& collider : object.GetAllBelow<Collider>()) Invalidate(*collider);
}

void PhysicsWorld::Sync() {
    for (ColliderState* state : movers_) {
        const Transform& transform = state->collider->transform();
        if (state->dirty || transform.version() == state->version) continue;
        // A new scale needs new shapes, while a mere move keeps them. The rebuild waits for the
        // loop below, because Build changes the list that this one walks.
        if (glm::distance(transform.scale(), state->scale) > 1e-4f) {
            Invalidate(*state->collider);
        } else {
            Follow(*state);
        }
    }
    // The queue is taken out first, so that whatever is invalidated meanwhile lands in a fresh
    // one.
    for (const Presence& presence : std::exchange(dirty_, {})) {
        if (Collider* collider = presence.get()) Build(*collider->state_);
    }
    // Last, because building a collider takes its dynamic body apart and changes that body's list
    // of colliders.
    SyncBodies();
}

void PhysicsWorld::Build(ColliderState& state) {
    Unbuild(state);
    const Collider& collider = *state.collider;
    const Transform& transform = collider.transform();
    state.dirty = false;
    state.version = transform.version();
    state.scale = transform.scale();

    const RigidBody* body = collider.body();
    // Colliders of a kinematic body are built like those without a body: solid parts that dynamic
    // bodies run into.
    if (body && !body->isKinematic()) {
        state.body = body->state_.get();
        Unbuild(*state.body);
        state.body->colliders.push_back(&state);
    }
    // Parts of triggers and dynamic bodies serve queries only; a dynamic body collides through its
    // own Bullet object. Solid parts pair with bodies but not with each other, as SolidGroup, 4,
    // has no bit in common with their mask BodyGroup, 2.
    const bool solid = !collider.isTrigger() && !state.body;
    const btTransform pose = ToBullet(transform.position(), transform.rotation());
    for (const Shape& unscaled : collider.shapes()) {
        const Shape shape = unscaled.Scaled(state.scale);
        Part& part = *state.parts.emplace_back(std::make_unique<Part>());
        part.owner = &state;
        part.shape = MakeBulletShape(shape);
        part.local = ToBullet(shape.center, shape.rotation);
        part.setCollisionShape(part.shape.get());
        part.setWorldTransform(pose * part.local);
        // Bullet skips a pair in which neither side is active, so a sleeping body costs nothing
        // against the part it lies on.
        part.setActivationState(ISLAND_SLEEPING);
        // Bullet multiplies the two sides' values, so these leave the body's own.
        part.setFriction(1);
        part.setRestitution(1);
        part.bounds = part.convex().bounds().Grown(contactReach);
        part.setBroadphaseHandle(broadphase_.createProxy(part.bounds.min, part.bounds.max, part.shape->getShapeType(),
                                                         &part, solid ? SolidGroup : QueryOnlyGroup,
                                                         solid ? BodyGroup : 0, &dispatcher_));
    }

    state.visits = body || collider.object().GetAbove<CharacterController>();
    if (state.visits) visitors_.push_back(&state);
    // Sync looks at movers only. A static object's collider that belongs to no body or character
    // stays where it was built until something invalidates it.
    if (state.visits || !collider.object().isStatic()) movers_.push_back(&state);
    Disturb(state);
}

void PhysicsWorld::Unbuild(ColliderState& state) {
    // While the parts still have their bounds, so that bodies resting on them wake up.
    Disturb(state);
    if (BodyState* body = std::exchange(state.body, nullptr)) {
        Unbuild(*body);
        std::erase(body->colliders, &state);
    }
    // The proxies point at the parts, so they have to go first. Bullet drops their pairs and
    // contacts along with them.
    for (const auto& part : state.parts) broadphase_.destroyProxy(part->getBroadphaseHandle(), &dispatcher_);
    state.parts.clear();
    std::erase(movers_, &state);
    if (std::exchange(state.visits, false)) std::erase(visitors_, &state);
}

void PhysicsWorld::Follow(ColliderState& state) {
    const Transform& transform = state.collider->transform();
    state.version = transform.version();
    const btTransform pose = ToBullet(transform.position(), transform.rotation());
    // The version can change without a new pose. Stopping here keeps sleeping bodies asleep, and
    // one part is enough to tell because all of them move together.
    if (state.parts.empty() || pose * state.parts[0]->local == state.parts[0]->getWorldTransform()) return;

    // Once for the surroundings it leaves and, after the move, once for those it reaches.
    Disturb(state);
    for (const auto& part : state.parts) {
        part->setWorldTransform(pose * part->local);
        part->bounds = part->convex().bounds().Grown(contactReach);
        broadphase_.setAabb(part->getBroadphaseHandle(), part->bounds.min, part->bounds.max, &dispatcher_);
    }
    Disturb(state);
}

void PhysicsWorld::Disturb(ColliderState& state) {
    state.overlapsStale = true;
    const Collider& collider = *state.collider;
    for (const auto& part : state.parts) {
        if (collider.isTrigger()) {
            // Overlaps are noted on the visitor's side, so a trigger has to mark its neighbours,
            // while for other colliders their own mark above is enough.
            PartVisitor visitor([](const Part& near) { near.owner->overlapsStale = true; });
            broadphase_.aabbTest(part->bounds.min, part->bounds.max, visitor);
            continue;
        }
        // Bullet itself wakes what a moving body touches.
        if (state.body && state.body->rigid && state.body->rigid->isActive()) continue;
        for (const BodyState* body : bodies_) {
            if (!body->rigid || body->rigid->isActive()) continue;
            const btBroadphaseProxy& proxy = *body->rigid->getBroadphaseHandle();
            if (part->bounds.Meets({proxy.m_aabbMin, proxy.m_aabbMax})) body->rigid->activate();
        }
    }
}

void PhysicsWorld::SetLayersCollide(Layer a, Layer b, bool collide) {
    for (const auto& [row, column] : {std::pair(a, b), std::pair(b, a)}) {
        const std::uint32_t bit = 1u << column.index;
        matrix_[row.index].bits = collide ? matrix_[row.index].bits | bit : matrix_[row.index].bits & ~bit;
    }
    // A contact or overlap has a body or a character on at least one side, so rebuilding these is
    // enough to have the pairs judged afresh.
    for (ColliderState* visitor : visitors_) {
        const Layer layer = visitor->collider->object().layer();
        if (layer == a || layer == b) Invalidate(*visitor->collider);
    }
}

void PhysicsWorld::Ignore(Collider& a, Collider& b, bool ignore) {
    for (const auto& [one, other] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        // Clears out destroyed colliders too, and keeps a repeated call from adding a second
        // entry.
        std::erase_if(one->ignored_, [&](const Ref<Collider>& entry) { return !entry || entry == other; });
        if (ignore) one->ignored_.emplace_back(other);
        // Rebuilding drops the contacts that the two already have.
        Invalidate(*one);
    }
}

bool PhysicsWorld::Interact(const Collider& a, const Collider& b) const {
    if (!LayersCollide(a.object().layer(), b.object().layer())) return false;
    return std::ranges::none_of(a.ignored_, [&](const Ref<Collider>& entry) { return entry == &b; });
}

bool PhysicsWorld::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    // Two parts never pair, so after the swap a is a body whatever the order was.
    if (IsPart(*a)) std::swap(a, b);
    // The answer is for the whole pair: one solid of the body that may meet one of the other side
    // is enough, even if the rest may not.
    const auto meets = [&](const Part* other) {
        return std::ranges::any_of(BodyOf(*a).solids, [&](const Part* own) {
            return world_.Interact(*own->owner->collider, *other->owner->collider);
        });
    };
    return IsPart(*b) ? meets(static_cast<const Part*>(b)) : std::ranges::any_of(BodyOf(*b).solids, meets);
}

std::vector<const Part*> PhysicsWorld::PartsIn(const Bounds& bounds, const Filter& filter) {
    std::vector<const Part*> parts;
    PartVisitor visitor([&](const Part& part) {
        // Bullet's tree may hold looser boxes, hence the second test. The bounds still include the
        // contact reach, so callers measure exactly, and a collider with several parts can appear
        // more than once.
        if (part.bounds.Meets(bounds) && filter(*part.owner)) parts.push_back(&part);
    });
    broadphase_.aabbTest(bounds.min, bounds.max, visitor);
    return parts;
}

std::optional<PhysicsWorld::Hit> PhysicsWorld::Raycast(const btVector3& from, const btVector3& motion,
                                                       const Filter& filter) {
    if (motion.fuzzyZero()) return std::nullopt;
    std::optional<Hit> first;
    PartVisitor visitor([&](const Part& part) {
        if (!filter(*part.owner)) return;
        const auto impact = CastRay(from, motion, part.convex());
        // The tree does not visit parts in order of distance, so each hit is compared with the
        // best so far.
        if (impact && (!first || impact->fraction < first->impact.fraction)) first = Hit{&part, *impact};
    });
    for (int axis = 0; axis < 3; ++axis) {
        // Bullet leaves it to the caller to fill these in. They are for the whole motion, not a
        // unit direction, so the ray ends at 1: a motion of 4 along an axis has the inverse 0.25.
        visitor.m_rayDirectionInverse[axis] = motion[axis] == 0 ? BT_LARGE_FLOAT : 1 / motion[axis];
        visitor.m_signs[axis] = visitor.m_rayDirectionInverse[axis] < 0;
    }
    visitor.m_lambda_max = 1;
    broadphase_.rayTest(from, from + motion, visitor);
    return first;
}

namespace {

PhysicsWorld& SyncedWorld() {
    auto& world = Runtime::Get<PhysicsWorld>();
    world.Sync();
    return world;
}

PhysicsWorld::Filter QueryFilter(LayerMask layers, Triggers triggers) {
    // Captured by value, because the filter outlives this call.
    return [=](const ColliderState& state) {
        return layers.Contains(state.collider->object().layer()) &&
               (triggers == Triggers::Include || !state.collider->isTrigger());
    };
}

std::optional<RayHit> ToRayHit(const std::optional<PhysicsWorld::Hit>& hit, float length) {
    if (!hit) return std::nullopt;
    // Game code compares normals with whole numbers, which a quarter turn misses by a rounding error.
    Vec3 normal = FromBullet(hit->impact.gap.normal);
    // Adding zero turns -0 into 0: (0.99999, -0.00001, 0) becomes (1, 0, 0).
    if (glm::distance(normal, glm::round(normal)) < 1e-4f) normal = glm::round(normal) + 0.0f;
    return RayHit{hit->part->owner->collider, FromBullet(hit->impact.gap.point), normal,
                  float(hit->impact.fraction) * length};
}

}  // namespace

std::optional<RayHit> Physics::Raycast(Vec3 origin, Vec3 direction, float distance, LayerMask layers,
                                       Triggers triggers) {
    return Raycast(origin, direction, distance, layers, triggers, [](const Collider&) { return true; });
}

std::optional<RayHit> Physics::Raycast(Vec3 origin, Vec3 direction, float distance, LayerMask layers, Triggers triggers,
                                       const std::function<bool(const Collider&)>& meets) {
    const btVector3 motion = ToBullet(Normalized(direction) * distance);
    const PhysicsWorld::Filter inQuery = QueryFilter(layers, triggers);
    // The caller's test runs after the layers and triggers but before the geometry, so it may be
    // asked about colliders that the ray then misses.
    const auto filter = [&](const ColliderState& state) { return inQuery(state) && meets(*state.collider); };
    return ToRayHit(SyncedWorld().Raycast(ToBullet(origin), motion, filter), distance);
}

std::optional<RayHit> Physics::Sweep(const Shape& shape, Vec3 direction, float distance, LayerMask layers,
                                     Triggers triggers) {
    // Has to outlive the sweep, since Convex holds a bare pointer to it.
    const auto made = MakeBulletShape(shape);
    const Convex moving{made.get(), ToBullet(shape.center, shape.rotation)};
    const btVector3 motion = ToBullet(Normalized(direction) * distance);
    std::optional<PhysicsWorld::Hit> first;
    for (const Part* part : SyncedWorld().PartsIn(moving.bounds().Swept(motion), QueryFilter(layers, triggers))) {
        // Unlike a ray, a shape that starts in a collider hits it at fraction 0 when it moves
        // further in, and misses it on the way out.
        const auto impact = SweepConvex(moving, motion, part->convex());
        if (impact && (!first || impact->fraction < first->impact.fraction)) first = {part, *impact};
    }
    return ToRayHit(first, distance);
}

std::vector<Ref<Collider>> Physics::Overlap(const Shape& shape, LayerMask layers, Triggers triggers) {
    const auto made = MakeBulletShape(shape);
    const Convex probe{made.get(), ToBullet(shape.center, shape.rotation)};
    std::vector<Ref<Collider>> found;
    for (const Part* part : SyncedWorld().PartsIn(probe.bounds(), QueryFilter(layers, triggers))) {
        const Ref<Collider> collider = part->owner->collider;
        // A collider with several parts is listed once, and the cheap search of the list comes
        // before the measuring.
        if (std::ranges::count(found, collider) == 0 && Overlaps(probe, part->convex())) found.push_back(collider);
    }
    return found;
}

bool Physics::LayersCollide(Layer a, Layer b) {
    return Runtime::Get<PhysicsWorld>().LayersCollide(a, b);
}

void Physics::SetLayersCollide(Layer a, Layer b, bool collide) {
    // Affected colliders are only marked here; the next Sync, which each query runs, rebuilds
    // them.
    Runtime::Get<PhysicsWorld>().SetLayersCollide(a, b, collide);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Runtime::Get<PhysicsWorld>().Ignore(a, b, ignore);
}

}  // namespace Engine
