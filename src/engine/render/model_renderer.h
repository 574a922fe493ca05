#pragma once

#include "engine/render/model.h"
#include "engine/scene/component.h"

namespace Engine {

/// Draws a model while it is enabled. On an object that a scene declares static, the model is merged with the rest of
/// the scenery and gets baked light; nothing about it can change after that.
///
/// A component that makes its own geometry derives from this, overrides Describe without calling this one, and passes
/// what it has built to SetModel there, so that tools see it without creating the component.
class ModelRenderer : public Component {
public:
    /// Each joint of the model becomes a scene object of that name below this one. A descendant that already has the
    /// name is used, and is given the joint's parent and pose.
    void Describe(Fields& fields) override;

    const Asset<const Model>& model() const { return model_; }
    /// The joints of the new model follow the descendants that have their names, and otherwise stay at rest.
    void SetModel(Asset<const Model> model);

    /// Where each joint of the model is in the world; nothing for one whose object is switched off.
    std::vector<std::optional<Mat4>> JointPoses() const;
    /// What it shows now, in world space, with its material and tint applied.
    std::vector<Surface> PosedSurfaces() const;

    /// When set, it replaces every material of the model.
    Asset<const Material> material;
    /// Multiplies the model's colours. Less than full alpha makes it see-through.
    Color tint;
    /// Light of its own, as a material's emission.
    float emission = 0;
    bool castsShadow = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;

    void MakeJoints();

    Asset<const Model> model_;
    std::vector<Ref<SceneObject>> joints_;
    bool merged_ = false;
};

/// A mark on a surface: a square that lies in its object's xy plane, seen from both sides.
class Decal : public ModelRenderer {
public:
    void Describe(Fields& fields) override;
};

}  // namespace Engine
