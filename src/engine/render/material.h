#pragma once

#include <string>

#include "engine/core/resources.h"

namespace Engine {

/// How a surface lies over what is behind it.
NAMED_ENUM(Blend, opaque, cutout, transparent, additive);

/// What a surface is made of; see docs/rendering.md.
struct Material {
    static constexpr ResourceFolder folder{"materials", ResourceFolder::Library};

    std::string resourceName;
    std::string texture;     ///< A recipe of content/textures, which tiles.
    std::string picture;     ///< Or a file of the content, which is always stretched.
    float tile = 1;          ///< Metres from one repeat of the texture to the next.
    bool stretched = false;  ///< Once over each face instead.
    Color color;
    float emission = 0;  ///< At 1 it shows its own colour in the dark.
    Blend blend = Blend::opaque;
    bool twoSided = false;

    void Describe(Fields& fields);
};

}  // namespace Engine
