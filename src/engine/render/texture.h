#pragma once

#include "engine/render/gl.h"
#include "engine/render/image.h"

namespace Engine {

/// A picture to draw with; hold it by std::shared_ptr. It goes to the graphics card when it is first drawn, so it
/// works without a window. Texture coordinate (0, 0) is the top left corner.
class Texture {
public:
    /// Mipmaps suit a picture that is drawn much smaller than it is, and slow down one that changes often.
    enum class Filter { Linear, Mipmaps };

    /// Whether the picture stays in memory once it is on the graphics card, whose driver keeps a copy of its own. One
    /// that is never read or changed again need not.
    enum class Pixels { Kept, DroppedOnUpload };

    explicit Texture(Image image, Filter filter = Filter::Linear, Pixels pixels = Pixels::Kept);
    virtual ~Texture() = default;

    int width() const { return size().x; }
    int height() const { return size().y; }
    IVec2 size() const { return dropped_ ? uploadedSize_ : image_.size(); }
    /// Empty once it has been dropped.
    const Image& image() const { return image_; }

    /// Replaces the picture, with one of any size.
    void Update(Image image);
    /// The picture, to be changed in place before the next drawing.
    Image& Edit();

    /// Binds it to the active texture unit, uploading what has changed.
    void Bind() const;

private:
    mutable Image image_;
    Filter filter_;
    Pixels pixels_;
    mutable bool dropped_ = false;
    mutable Gl::Name name_;
    mutable IVec2 uploadedSize_{0};
    mutable bool changed_ = true;
};

/// A texture that a video player or a camera fills. It starts black.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : Texture(Image(width, height, Color::black)) {}
};

}  // namespace Engine
