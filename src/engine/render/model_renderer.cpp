/*
 * Ties the joints of a model to scene objects and works out its surfaces in world space. `joints_`
 * runs parallel to the model's joints: MakeJoints fills it with objects that it finds or creates,
 * SetModel only with those that exist. JointPoses turns both lists into matrices, and
 * PosedSurfaces applies them together with the component's material, tint and shadow setting. A
 * decal is the same component with a model that it builds itself.
 */
#include "engine/render/model_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"

namespace Engine {

void ModelRenderer::Describe(Fields& fields) {
    fields("model", model_);
    fields("material", material);
    fields("tint", tint);
    fields("emission", emission);
    fields("castsShadow", castsShadow);
    // Ahead of all references, so that they can name a joint.
    auto& links = fields.loading().links;
    // Runs later, from the list of links, so the component must still exist by then.
    if (model_ && model_->joints.size() > 1) links.insert(links.begin(), [this] { MakeJoints(); });
}

void ModelRenderer::MakeJoints() {
    joints_ = {&object()};
    for (const Model::Joint& joint : std::span(model_->joints).subspan(1)) {
        // A parent comes before its children in the model, so its entry is already there.
        SceneObject* parent = joints_[joint.parent].get();
        SceneObject* found = object().Find(joint.name);
        if (found && found->parent() != parent) found->SetParent(parent, Keep::LocalPose);
        SceneObject& own = found ? *found : Scenes::Create(joint.name, parent);
        own.transform().SetLocalPosition(joint.position);
        own.transform().SetLocalRotation(joint.rotation);
        joints_.emplace_back(own);
    }
}

void ModelRenderer::SetModel(Asset<const Model> model) {
    model_ = std::move(model);
    joints_.clear();
    if (!model_) return;
    // Creates nothing; a joint without an object gets an empty entry. For a model with only a
    // body, `object()` is not touched, so Decal can call this from Describe.
    for (const Model::Joint& joint : model_->joints)
        joints_.emplace_back(joint.parent < 0 ? nullptr : object().Find(joint.name));
}

std::vector<std::optional<Mat4>> ModelRenderer::JointPoses() const {
    std::vector<std::optional<Mat4>> poses{transform().matrix()};
    for (std::size_t i = 1; model_ && i < model_->joints.size(); ++i) {
        const Model::Joint& joint = model_->joints[i];
        // The list can be shorter than the model's, as between Describe and MakeJoints.
        const SceneObject* own = i < joints_.size() ? joints_[i].get() : nullptr;
        // A switched-off joint has no pose, and neither has anything below it, since each child
        // checks its parent's entry.
        if (!poses[joint.parent] || (own && !own->activeSelf())) {
            poses.emplace_back();
        } else {
            // Without an object, the joint follows its parent in its rest pose.
            poses.emplace_back(own ? own->transform().matrix()
                                   : *poses[joint.parent] * Placement(joint.position, ToEuler(joint.rotation)));
        }
    }
    return poses;
}

std::vector<Surface> ModelRenderer::PosedSurfaces() const {
    std::vector<Surface> surfaces;
    const auto poses = JointPoses();
    for (std::size_t i = 0; model_ && i < poses.size(); ++i) {
        if (!poses[i]) continue;
        for (Surface surface : model_->joints[i].surfaces) {
            surface.placement = *poses[i] * surface.placement;
            surface.tint = surface.tint * tint;
            surface.castsShadow &= castsShadow;
            if (material) surface.material = material;
            surfaces.push_back(std::move(surface));
        }
    }
    return surfaces;
}

void ModelRenderer::OnEnable() {
    // OnDisable makes the same test, so that what was never enlisted is not taken off.
    if (!merged_) Renderer::Enlist(&Renderer::models, this, true);
}

void ModelRenderer::OnDisable() {
    if (!merged_) Renderer::Enlist(&Renderer::models, this, false);
}

void Decal::Describe(Fields& fields) {
    // Clear of the surface on whichever side is seen.
    constexpr float lift = 0.006f;
    Asset<const Material> paint;
    Vec2 size{0.4f};
    fields.Required("material", paint);
    fields("size", size);
    fields("tint", tint);
    fields("emission", emission);
    castsShadow = false;

    auto square = std::make_shared<Model>();
    // A panel faces -z, so this one lies on the -z side, and the next is turned by 180 degrees to
    // face +z. They are 12 mm apart, one on each side of the object's plane.
    square->Add(Shapes::Panel(size), paint, Placement({0, 0, -lift}));
    square->Add(Shapes::Panel(size), paint, Placement({0, 0, lift}, {0, 180, 0}));
    SetModel(std::move(square));
}

}  // namespace Engine
