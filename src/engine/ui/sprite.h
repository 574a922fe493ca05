#pragma once

#include <memory>
#include <string>

#include "engine/core/fields.h"

namespace Engine {

class Texture;

/// A picture for the interface, cheap to copy and drawn sharp at any size. Content gives the name of an SVG file
/// under icons/, or {model: name, turn: [pitch, yaw, roll]} for a likeness of a model.
class Sprite {
public:
    struct Source;

    /// No picture.
    Sprite() = default;
    static Sprite Named(std::string_view name, const Data& asker = {});
    static Sprite FromTexture(std::shared_ptr<Texture> texture);

    explicit operator bool() const { return source_ != nullptr; }
    bool operator==(const Sprite&) const = default;

    /// Its natural size in canvas units, which for a texture are its pixels.
    Vec2 size() const;
    const std::shared_ptr<const Source>& source() const { return source_; }

private:
    friend void ReadField(const Data& data, Sprite& sprite, Loading&);

    std::shared_ptr<const Source> source_;
};

}  // namespace Engine
