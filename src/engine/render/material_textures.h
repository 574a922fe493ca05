#pragma once

#include <functional>
#include <map>

#include "engine/render/gl.h"
#include "engine/render/image.h"
#include "engine/render/material.h"

namespace Engine {

/// The textures of all materials as layers of one array, so that a mesh of many materials is drawn in one call.
class MaterialTextures {
public:
    static constexpr int side = 256;
    enum BuiltIn : std::uint8_t { white, softSpot, moon };

    MaterialTextures();

    /// A texture that has not been baked is plain.
    std::uint8_t LayerOf(const Material* material);
    /// To the active texture unit, with every layer asked for so far.
    void Bind();

private:
    /// The pixels are not kept: the few times that the array grows, they are read again.
    std::vector<std::function<Image()>> layers_;
    std::map<std::string, std::uint8_t, std::less<>> byName_;
    Gl::Name name_;
    std::size_t capacity_ = 0;
    std::size_t uploaded_ = 0;
};

}  // namespace Engine
