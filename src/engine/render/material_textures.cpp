/*
 * Keeps the textures of materials as layers of one GL array and uploads them late. LayerOf gives a
 * name its layer number and stores only a function that can make the image; Bind calls those
 * functions for the layers not yet uploaded. Bind therefore has to follow the LayerOf calls whose
 * layers are about to be drawn.
 */
#include "engine/render/material_textures.h"

#include <epoxy/gl.h>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

constexpr int side = MaterialTextures::side;
// From 256 pixels down to 4 on a side.
constexpr int levels = 7;
/// Growing the array uploads every layer again, and decoding them is most of the time that loading the first map
/// takes; the game's own content fits the first step.
constexpr std::size_t mostLayers = 256, layersAtATime = 64;

/// From a function of places from -1 to 1.
Image Painted(Vec4 (*colorAt)(Vec2)) {
    Image image(side, side);
    for (int y = 0; y < side; ++y) {
        // The half moves to the middle of a pixel, so the places run evenly from just above -1 to
        // just below 1.
        for (int x = 0; x < side; ++x) image.at(x, y) = ToPixel(colorAt((Vec2(x, y) + 0.5f) * (2.0f / side) - 1.0f));
    }
    return image;
}

Vec4 SoftSpot(Vec2 place) {
    const float inside = Clamp01(1 - glm::length(place));
    return {1, 1, 1, inside * inside * (0.75f + 0.25f * inside)};
}

Vec4 Moon(Vec2 place) {
    constexpr Vec3 craters[] = {{-0.3f, -0.32f, 0.28f}, {0.22f, -0.12f, 0.2f}, {-0.12f, 0.3f, 0.17f},
                                {0.42f, 0.36f, 0.12f},  {0.18f, -0.56f, 0.1f}, {-0.56f, 0.14f, 0.11f}};
    float shade = 1 - 0.12f * glm::dot(place, place);
    for (const Vec3 crater : craters) {
        shade -= 0.1f * (1 - glm::smoothstep(0.5f, 1.7f, glm::distance(place, Vec2(crater)) / crater.z));
    }
    return {shade, shade * 0.98f, 0.1f + shade * 0.78f, 1 - glm::smoothstep(0.88f, 0.92f, glm::length(place))};
}

Image Loaded(const std::filesystem::path& path) {
    // A drawing is made larger than a layer, so that both of its sides fill one whatever its proportions.
    const auto image = Image::Load(path, side * 3);
    if (!image) Log::Warning("The texture {} cannot be read", path.string());
    return image ? image->Resized(side, side) : Image(side, side, Color::white);
}

}  // namespace

// The order has to match the BuiltIn enum, whose values are used as layer numbers.
MaterialTextures::MaterialTextures()
    : layers_{[] { return Image(side, side, Color::white); }, [] { return Painted(SoftSpot); },
              [] { return Painted(Moon); }} {}

std::uint8_t MaterialTextures::LayerOf(const Material* material) {
    if (!material || (material->texture.empty() && material->picture.empty())) return white;
    const std::string& name = material->picture.empty() ? material->texture : material->picture;
    // The name is entered as white at once, so if there is no room, the warning comes once and
    // later calls return white quietly.
    const auto [entry, fresh] = byName_.try_emplace(name, white);
    if (!fresh) return entry->second;

    // Layer numbers are bytes, and 256 layers use up 0 to 255.
    if (layers_.size() == mostLayers) {
        Log::Warning("There is no room for the texture {}", name);
        return white;
    }
    const auto path =
        material->picture.empty() ? Content::Baked("textures/" + name + ".png") : Content::Find(name).value_or(name);
    entry->second = static_cast<std::uint8_t>(layers_.size());
    layers_.emplace_back([path] { return Loaded(path); });
    return entry->second;
}

void MaterialTextures::Bind() {
    if (capacity_ < layers_.size()) {
        // Rounds up to whole steps: 3 layers take room for 64, and 65 take 128.
        capacity_ = (layers_.size() + layersAtATime - 1) / layersAtATime * layersAtATime;
        // Storage made by glTexStorage3D cannot be resized, so a larger array is a new texture and
        // needs every layer again.
        uploaded_ = 0;
        name_ = Gl::Name(Gl::Name::Kind::Texture);
        glBindTexture(GL_TEXTURE_2D_ARRAY, name_.id());
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, levels, GL_RGBA8, side, side, static_cast<GLsizei>(capacity_));
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, name_.id());
    for (; uploaded_ < layers_.size(); ++uploaded_) {
        Image image = layers_[uploaded_]();
        for (int level = 0; level < levels; ++level) {
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, static_cast<GLint>(uploaded_), image.width, image.height,
                            1, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
            // Each level is made from the one before by halving, which matches the sizes that the
            // storage expects.
            image = image.Resized(image.width / 2, image.height / 2);
        }
    }
}

}  // namespace Engine
