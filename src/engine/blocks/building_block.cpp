/*
 * Turns a block's fields into one model and a list of collision shapes. Describe opens built_,
 * lets Build fill it and hands it over, so Draw works only during Build. OnCreate then passes the
 * shapes to a CompoundCollider.
 */
#include "engine/blocks/building_block.h"

namespace Engine {

void ReadField(const Data& data, Finish& finish, Loading& loading) {
    // Clears any default the caller put in: a map with only a tint does not keep the default's
    // material.
    finish = {};
    if (data.IsMap()) {
        Fields fields(data, loading);
        fields("material", finish.material);
        fields("tint", finish.tint);
        fields.Finish();
    } else if (data.IsList() || data.Text().starts_with('#')) {
        ReadField(data, finish.tint, loading);
    } else {
        ReadField(data, finish.material, loading);
    }
}

void BuildingBlock::Describe(Fields& fields) {
    built_ = std::make_shared<Model>();
    fields("solid", solid_);
    fields("navigation", navigation_);
    fields("castsShadow", castsShadow);
    Build(fields);
    SetModel(std::move(built_));
}

void BuildingBlock::OnCreate() {
    if (solid_ && !shapes_.empty()) object().Add<CompoundCollider>(std::move(shapes_)).navigation = navigation_;
}

void BuildingBlock::Draw(MeshData mesh, const Finish& finish, const Mat4& placement) {
    if (!mesh.indices.empty()) built_->Add(std::move(mesh), finish.material, placement, finish.tint);
}

void BuildingBlock::Draw(const Model& model, const Mat4& placement, Color modelTint) {
    built_->Add(model, placement, modelTint);
}

void BuildingBlock::DrawBox(const Mat4& frame, Vec3 min, Vec3 max, const Finish& finish, float bevel) {
    Draw(Shapes::Box(glm::abs(max - min), bevel), finish, frame * Placement((min + max) * 0.5f));
}

void BuildingBlock::CollideBox(const Mat4& frame, Vec3 min, Vec3 max) {
    // The centre is moved as a point, hence the 1, while the size stays as it is; a scaled frame
    // would not fit.
    Collide(Shape::Box(frame * Vec4((min + max) * 0.5f, 1), glm::abs(max - min), glm::quat_cast(Mat3(frame))));
}

Mat4 BuildingBlock::Along(Vec2 from, Vec2 to) {
    // A way along +z gives a z axis along -x.
    const Vec3 way = Normalized({to.x - from.x, 0, to.y - from.y});
    return {Vec4(way, 0), Vec4(Axis::up, 0), Vec4(glm::cross(way, Axis::up), 0), Vec4(from.x, 0, from.y, 1)};
}

}  // namespace Engine
