/*
 * Holds a picture in memory and brings the graphics card up to date on Bind. Edit and Update only
 * mark a change, so several changes between two bindings cost one upload. Bind needs a current
 * OpenGL context.
 */
#include "engine/render/texture.h"

#include <epoxy/gl.h>

namespace Engine {

Texture::Texture(Image image, Filter filter, Pixels pixels)
    : image_(std::move(image)), filter_(filter), pixels_(pixels) {}

void Texture::Update(Image image) {
    Edit() = std::move(image);
}

Image& Texture::Edit() {
    if (dropped_) throw std::logic_error("a texture whose pixels were dropped cannot be changed");
    changed_ = true;
    return image_;
}

void Texture::Bind() const {
    const bool fresh = !name_;
    if (fresh) name_ = Gl::Name(Gl::Name::Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, name_.id());
    if (!fresh && !changed_) return;

    // New storage is made only when the size differs; otherwise the pixels are overwritten in
    // place.
    if (fresh || uploadedSize_ != size()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width(), height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, image_.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter_ == Filter::Mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, image_.pixels.data());
    }
    if (filter_ == Filter::Mipmaps && !image_.empty()) glGenerateMipmap(GL_TEXTURE_2D);
    // Must precede the dropping of the pixels, since size() answers from uploadedSize_ afterwards.
    uploadedSize_ = size();
    changed_ = false;
    if (pixels_ == Pixels::DroppedOnUpload) {
        image_ = Image();
        dropped_ = true;
    }
}

}  // namespace Engine
