#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace Engine {

class RigidBody;
struct ColliderState;

/// A convex solid in the space of a collider's object.
struct Shape {
    enum class Kind { Box, Sphere, Capsule, Cylinder, Hull };

    Kind kind = Kind::Box;
    Vec3 center{0};
    Quat rotation = noRotation;
    Vec3 size{1};              ///< The full extents. Capsules and cylinders stand along y.
    std::vector<Vec3> points;  ///< Of a hull.

    static Shape Box(Vec3 center, Vec3 size, Quat rotation = noRotation) { return {Kind::Box, center, rotation, size}; }
    static Shape Hull(std::vector<Vec3> points) { return {.kind = Kind::Hull, .points = std::move(points)}; }

    /// Round shapes stay round and boxes square-cornered, however uneven the scale.
    Shape Scaled(Vec3 scale) const;
};

/// Whether the navigation mesh is built over a collider. Auto takes what is solid, switched on at load and not a
/// door, a body or under a cut; Always also takes what is still switched off.
NAMED_ENUM(NavigationUse, Auto, Always, Never);

/// Something that rays, characters and bodies meet, under its object's tag and layer. It follows its object, unless
/// that is static, and belongs to the nearest rigid body at or above it. SetEnabled is its switch.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    void Describe(Fields& fields) override;

    const std::string& tag() const { return object().tag; }

    /// A trigger stops nothing, and tells who is in it.
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    /// The body that it is a part of, or null.
    RigidBody* body() const;
    /// Nothing pushes it aside: it belongs to no body, or to a kinematic one.
    bool isFixed() const;

    virtual std::vector<Shape> shapes() const = 0;

    NavigationUse navigation = NavigationUse::Auto;

protected:
    /// To be called when shapes() has a new answer.
    void Reshape();

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;
    void OnParentChanged() override;

private:
    friend class PhysicsWorld;

    bool trigger_ = false;
    std::vector<Ref<Collider>> ignored_;
    std::unique_ptr<ColliderState> state_;
};

/// A collider of one shape, with `center` and `rotation` fields.
class PrimitiveCollider : public Collider {
public:
    void Describe(Fields& fields) override;
    std::vector<Shape> shapes() const override { return {shape_}; }

protected:
    explicit PrimitiveCollider(Shape::Kind kind) : shape_{kind} {}
    void DescribeRound(Fields& fields, bool hasHeight);

    Shape shape_;
};

class BoxCollider : public PrimitiveCollider {
public:
    explicit BoxCollider(Vec3 size = Vec3(1), Vec3 center = Vec3(0));
    void Describe(Fields& fields) override;

    void SetSize(Vec3 size) {
        shape_.size = size;
        Reshape();
    }
};

class SphereCollider : public PrimitiveCollider {
public:
    SphereCollider() : PrimitiveCollider(Shape::Kind::Sphere) {}
    void Describe(Fields& fields) override;
};

class CapsuleCollider : public PrimitiveCollider {
public:
    CapsuleCollider() : PrimitiveCollider(Shape::Kind::Capsule) {}
    void Describe(Fields& fields) override;
};

class CylinderCollider : public PrimitiveCollider {
public:
    CylinderCollider() : PrimitiveCollider(Shape::Kind::Cylinder) {}
    void Describe(Fields& fields) override;
};

class HullCollider : public PrimitiveCollider {
public:
    HullCollider() : PrimitiveCollider(Shape::Kind::Hull) {}
    void Describe(Fields& fields) override;
};

/// Many shapes as one collider, for a component that works them out: `object().Add<CompoundCollider>(shapes)`.
class CompoundCollider : public Collider {
public:
    explicit CompoundCollider(std::vector<Shape> shapes = {}) : shapes_(std::move(shapes)) {}
    std::vector<Shape> shapes() const override { return shapes_; }

private:
    std::vector<Shape> shapes_;
};

}  // namespace Engine
