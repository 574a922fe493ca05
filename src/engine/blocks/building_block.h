#pragma once

#include "engine/physics/collider.h"
#include "engine/render/model_renderer.h"

namespace Engine {

/// What a part of a block is made of. Content writes a material's name, a colour, or {material: planks, tint: "#c96"}.
struct Finish {
    Asset<const Material> material;
    Color tint;
};

void ReadField(const Data& data, Finish& finish, Loading& loading);

/// A component that works out both its looks and its collision from a few measures (docs/blocks.md).
class BuildingBlock : public ModelRenderer {
public:
    void Describe(Fields& fields) final;

protected:
    /// Declares the block's fields and adds its shapes.
    virtual void Build(Fields& fields) = 0;

    void Draw(MeshData mesh, const Finish& finish, const Mat4& placement = Mat4(1));
    void Draw(const Model& model, const Mat4& placement, Color modelTint = {});
    /// A box between two corners, in a frame that is only moved and turned.
    void DrawBox(const Mat4& frame, Vec3 min, Vec3 max, const Finish& finish, float bevel = 0);
    void Collide(Shape shape) { shapes_.push_back(std::move(shape)); }
    void CollideBox(const Mat4& frame, Vec3 min, Vec3 max);

    /// The frame that stands at `from` with its x axis towards `to`; its z axis is then to the left of that way.
    static Mat4 Along(Vec2 from, Vec2 to);

private:
    void OnCreate() override;

    std::shared_ptr<Model> built_;
    std::vector<Shape> shapes_;
    bool solid_ = true;
    NavigationUse navigation_ = NavigationUse::Auto;
};

}  // namespace Engine
