#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

inline Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// One shape with its looks and its place.
struct Surface {
    std::shared_ptr<const MeshData> mesh;
    Asset<const Material> material;  ///< None: plain paint of the tint's colour.
    Mat4 placement{1};
    Color tint;
    float grain = 0;  ///< Degrees by which the texture is turned.
    bool castsShadow = true;
};

/// Shapes put together; see docs/rendering.md.
struct Model {
    static constexpr ResourceFolder folder{"models"};

    /// A part that moves as a whole. The first is the model's own body, and a parent comes before its children.
    struct Joint {
        std::string name;
        int parent = -1;
        Vec3 position{0};
        Quat rotation = noRotation;
        std::vector<Surface> surfaces;
    };

    std::string resourceName;
    std::vector<Joint> joints{1};

    /// Adds a shape to the body.
    void Add(MeshData mesh, Asset<const Material> material, const Mat4& placement = Mat4(1), Color tint = {});
    /// Adds all of another model to the body, as it stands at rest.
    void Add(const Model& other, const Mat4& placement, Color tint = {});

    /// Every surface in the model's own space, with the joints at rest.
    std::vector<Surface> SurfacesAtRest() const;
    /// The same as one mesh.
    MeshData Triangles() const;
    Extent extent() const;
};

void ReadField(const Data& data, Model& model, Loading&);

}  // namespace Engine
