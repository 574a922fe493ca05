#pragma once

#include "engine/core/resources.h"
#include "engine/render/graphics.h"
#include "engine/ui/sprite.h"

namespace Engine {

/// What a sprite is made from: exactly one of a drawing, a model and a texture.
struct Sprite::Source {
    Vec2 size{0};

    std::string svg;
    /// The width of the borders that keep their size when it is stretched; 0 when it is not sliced.
    float slice = 0;

    Asset<const Model> model;
    Graphics::Portrait portrait;

    std::shared_ptr<Texture> texture;

    Image Rasterise(IVec2 pixels) const;
};

}  // namespace Engine
