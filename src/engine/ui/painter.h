#pragma once

#include <map>
#include <span>
#include <unordered_map>

#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "engine/ui/typesetter.h"

namespace Engine {

/// Draws the interface. Letters and sprites are rasterised at the size at which they show and share one atlas, so a
/// screen is usually a single draw call.
class Painter : public Object {
public:
    struct Ink {
        Color color;
        /// Only the shape counts, not its own colours: for shadows and outlines.
        bool flat = false;
        Vec2 offset{0};
    };

    /// Part of a picture: the corners of a convex shape, as shares from the bottom left.
    using Cut = std::span<const Vec2>;

    Painter();

    void Begin();
    void End();

    /// Where what follows goes, and what its colours are multiplied by. Pictures are made for `pixelsPerUnit`.
    void SetSpace(const Mat3& toScreen, float pixelsPerUnit, Vec4 tint);
    /// In pixels.
    Rect clip() const { return clip_; }
    void SetClip(Rect clip);

    /// An empty sprite is a plain box.
    void Draw(const Sprite& sprite, Rect area, const Ink& ink, Cut cut = whole);
    void DrawSliced(const Sprite& sprite, Rect area, float borderScale, const Ink& ink);
    void Draw(const Texture& texture, Rect area, const Ink& ink);
    void Draw(const TextBlock& block, Rect area, Vec2 align, const Ink& ink, float outline = 0);

private:
    static constexpr std::array<Vec2, 4> whole{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
        float flat;
    };

    /// Where a picture's pixels are; with no texture, in the atlas.
    struct Region {
        std::shared_ptr<const Texture> texture;
        Vec2 bottomLeft{0, 1};
        Vec2 topRight{1, 0};
        IVec2 pixels{0};
        IVec2 offset{0};
    };

    using SourcePointer = std::shared_ptr<const Sprite::Source>;

    void ApplyState() const;
    void ClearAtlas();
    Region Pack(const Image& image);
    Region RegionOf(const Sprite& sprite, float pixelsPerSpriteUnit);
    const Region& RegionOf(const Typesetter::Glyph& glyph);
    void Add(const Texture* texture, const Region& region, Rect area, const Ink& ink, Cut cut = whole);
    Rect Snapped(Rect area) const;
    void Flush();

    Gl::Program program_;
    Gl::Name vertexArray_;
    Gl::Name buffer_;
    Gl::Name atlas_;
    IVec2 shelf_{0};
    int shelfHeight_ = 0;
    Region white_;
    std::map<std::pair<SourcePointer, int>, Region> sprites_;
    std::map<SourcePointer, std::pair<int, Region>> largeSprites_;
    std::unordered_map<std::uint64_t, Region> glyphs_;

    std::vector<Vertex> vertices_;
    const Texture* bound_ = nullptr;
    Mat3 toScreen_{1};
    float pixelsPerUnit_ = 1;
    Vec4 tint_{1};
    Rect clip_;
};

}  // namespace Engine
