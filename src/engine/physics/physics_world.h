#pragma once

#include <array>
#include <functional>
#include <map>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/contacts.h"
#include "engine/physics/convex.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

// What stands behind the components of this folder. Not to be included from outside it.
namespace Engine {

/// One shape of a collider. Parts are in the broadphase but not in the dynamics world's lists, so that a step costs
/// nothing for those that lie still.
struct Part : btCollisionObject {
    Convex convex() const { return {shape.get(), getWorldTransform()}; }

    ColliderState* owner = nullptr;
    std::unique_ptr<btConvexShape> shape;
    btTransform local;
    Bounds bounds;
};

/// A collider as it was during one spell of being switched on.
struct Presence {
    /// The collider, or null once that spell is over.
    Collider* get() const;

    std::uint64_t id = 0;
    Ref<Collider> collider;
};

struct ColliderState {
    Presence presence() const { return {id, collider}; }

    Collider* collider = nullptr;
    std::uint64_t id = 0;  ///< New each time it is switched on, and 0 while it is off.
    std::vector<std::unique_ptr<Part>> parts;
    BodyState* body = nullptr;  ///< Only a dynamic one.
    std::uint32_t version = 0;
    Vec3 scale{1};
    bool dirty = false;
    bool visits = false;  ///< It belongs to a body or a character, so triggers notice it.
    bool overlapsStale = true;
    std::vector<Presence> triggersAround;
};

struct BodyState {
    btTransform objectPose() const { return rigid->getWorldTransform() * btTransform({0, 0, 0, 1}, -massCenter); }

    RigidBody* body = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> rigid;     ///< Only while it is dynamic.
    std::vector<const Part*> solids;        ///< By the index of the shape's children.
    std::vector<ColliderState*> colliders;  ///< Triggers too.
    btVector3 massCenter{0, 0, 0};
    btVector3 travel{0, 0, 0};  ///< In the last step, if that was fast.
    btVector3 velocityBefore{0, 0, 0};
    btVector3 centerBefore{0, 0, 0};
    double thickness = 0;
    std::uint32_t version = 0;
    int depth = 0;
    bool jointed = false;
};

struct JointState {
    btTransform own;        ///< In the space of the joint's object. Its x is the axis.
    btTransform connected;  ///< The same frame in the space of the other body's object.
    std::unique_ptr<btTypedConstraint> constraint;
    std::array<const BodyState*, 2> bodies{};
};

class PhysicsWorld : public Object {
public:
    using Filter = std::function<bool(const ColliderState&)>;

    struct Hit {
        const Part* part;
        Impact impact;
    };

    PhysicsWorld();
    ~PhysicsWorld() override;

    static ColliderState& StateOf(const Collider& collider) { return *collider.state_; }

    // Additions and changes wait for the next Sync; removals are at once.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Invalidate(Collider& collider);
    void InvalidateAllBelow(const SceneObject& object);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);

    /// Catches up with everything that was added, changed or moved.
    void Sync();
    /// Has the bodies and triggers around a collider look at it again.
    void Disturb(ColliderState& state);
    void ApplyAngularImpulse(RigidBody& body, const std::function<btVector3(const btRigidBody&)>& impulse);

    bool LayersCollide(Layer a, Layer b) const { return matrix_[a.index].Contains(b); }
    void SetLayersCollide(Layer a, Layer b, bool collide);
    void Ignore(Collider& a, Collider& b, bool ignore);
    /// By the matrix and the ignored pairs.
    bool Interact(const Collider& a, const Collider& b) const;

    // These see the world as of the last Sync.
    std::vector<const Part*> PartsIn(const Bounds& bounds, const Filter& filter);
    std::optional<Hit> Raycast(const btVector3& from, const btVector3& motion, const Filter& filter);

    float gravity() const { return gravity_; }

    static bool IsPart(const btCollisionObject& object) { return object.isStaticObject(); }
    static BodyState& BodyOf(const btCollisionObject& object) {
        return *static_cast<BodyState*>(object.getUserPointer());
    }

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    struct Pair {
        Presence a;
        Presence b;
    };

    struct Touch : Pair {
        Vec3 point{0};
        Vec3 normal{0};  ///< Out of b.
        Vec3 impulse{0};
        float speed = 0;
    };

    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(PhysicsWorld& world, btCollisionConfiguration& configuration)
            : btCollisionDispatcher(&configuration), world_(world) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

    private:
        PhysicsWorld& world_;
    };

    void Build(ColliderState& state);
    void Unbuild(ColliderState& state);
    void Follow(ColliderState& state);

    void SyncBodies();
    void Build(BodyState& state);
    void Unbuild(BodyState& state);
    void Build(Joint& joint);
    void Unbuild(JointState& state);
    void Step();
    void StopAtFirstImpact(BodyState& state);
    void MoveObjects();

    void ReportContacts();
    std::map<PairKey, Touch> FindContacts();
    void ReportTriggers();
    void FindTriggersAround(ColliderState& visitor);

    btDefaultCollisionConfiguration configuration_;
    Dispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;

    std::array<LayerMask, 32> matrix_;
    float gravity_ = 9.81f;
    std::uint64_t lastId_ = 0;
    std::vector<Presence> dirty_;
    std::vector<ColliderState*> movers_;
    std::vector<ColliderState*> visitors_;
    std::vector<BodyState*> bodies_;  ///< The dynamic ones, parents first.
    std::vector<Joint*> joints_;
    bool bodiesDirty_ = false;
    std::map<PairKey, Touch> touches_;
    std::map<PairKey, Pair> overlaps_;
};

/// Broadphase groups: only pairs with a dynamic body in them are kept.
enum PhysicsGroup { QueryOnlyGroup = 1, BodyGroup = 2, SolidGroup = 4 };

/// Calls the live listeners on an object, for as long as `still` holds.
template <class Listener, class Still, class Call>
void TellListeners(const SceneObject& object, const Still& still, const Call& call) {
    // By index, because a listener may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        auto* listener = component.live() ? dynamic_cast<Listener*>(&component) : nullptr;
        if (listener && still()) Log::Guarded(component, [&] { call(*listener); });
    }
}

}  // namespace Engine
