/*
 * Turns sprites, textures and text into coloured triangles and sends them to OpenGL in batches.
 * The public drawing calls look up a Region, which says where a picture's pixels are, and Add puts
 * its triangles, already in screen pixels, into vertices_. A batch lasts as long as texture and
 * clip stay the same; Flush draws it when either changes, before the atlas is emptied, and at End.
 * Small sprites and letters are rasterised on first use and packed into the atlas, while large
 * sprites get textures of their own. SetSpace has to come before the drawing that it applies to.
 */
#include "engine/ui/painter.h"

#include <epoxy/gl.h>

#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/input/window.h"
#include "engine/ui/sprite_source.h"

namespace Engine {
namespace {

constexpr int atlasSide = 2048;
/// A sprite with a longer side has a texture of its own.
constexpr int largestPacked = 512;
// In pixels, for the longer side. A source 5000 units long is drawn at a scale of at most 0.512,
// however large it shows.
constexpr float largestSprite = 2560;
constexpr float largestLetter = 400;

// `place` holds the position in screen pixels and then the texture coordinates. On a screen 1920
// wide, x = 960 becomes 960 / 1920 * 2 - 1 = 0, the middle.
constexpr std::string_view vertexShader = R"(
layout(location = 0) in vec4 place;
layout(location = 1) in vec4 color;
layout(location = 2) in float flatness;
uniform vec2 screen;
out vec2 uv;
flat out vec4 tint;
flat out float lift;
void main() {
    uv = place.zw;
    tint = color;
    lift = flatness;
    gl_Position = vec4(place.xy / screen * 2.0 - 1.0, 0.0, 1.0);
})";

// A lift of 1 raises the texel's colour to white, so that the tint alone gives the colour and the
// texture only its alpha. A lift of 0 leaves the picture's colours as they are.
constexpr std::string_view fragmentShader = R"(
uniform sampler2D picture;
in vec2 uv;
flat in vec4 tint;
flat in float lift;
out vec4 result;
void main() {
    vec4 texel = texture(picture, uv);
    result = vec4(max(texel.rgb, lift), texel.a) * tint;
})";

}  // namespace

Painter::Painter()
    : program_(vertexShader, fragmentShader),
      vertexArray_(Gl::Name::Kind::VertexArray),
      buffer_(Gl::Name::Kind::Buffer),
      atlas_(Gl::Name::Kind::Texture) {
    glBindTexture(GL_TEXTURE_2D, atlas_.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, atlasSide, atlasSide);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    const auto attribute = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    // Four floats from `position` on also take in `uv`, which follows it in Vertex. Those two
    // fields have to stay together and in this order.
    attribute(0, 4, offsetof(Vertex, position));
    attribute(1, 4, offsetof(Vertex, color));
    attribute(2, 1, offsetof(Vertex, flat));
    // Last, because it uploads the white texel and so needs the atlas storage allocated above.
    ClearAtlas();
}

void Painter::Begin() {
    clip_ = {Vec2(0), Screen::Size()};
}

void Painter::End() {
    Flush();
}

// Needs no Flush: Add works the matrix and the tint into each vertex, so widgets with different
// spaces can share a batch.
void Painter::SetSpace(const Mat3& toScreen, float pixelsPerUnit, Vec4 tint) {
    toScreen_ = toScreen;
    pixelsPerUnit_ = pixelsPerUnit;
    tint_ = tint;
}

void Painter::SetClip(Rect clip) {
    // What is queued belongs to the old clip and has to be drawn before the scissor changes.
    if (clip != clip_) Flush();
    clip_ = clip;
}

void Painter::ApplyState() const {
    const IVec2 screen = Screen::Size();
    const IVec2 corner = glm::round(clip_.min);
    // The edges are rounded, not the size, so clips that share an edge meet on the same pixel:
    // 10.4 to 20.6 gives corner 10 and extent 11. An inverted clip becomes empty, since glScissor
    // rejects negative sizes.
    const IVec2 extent = glm::max(IVec2(glm::round(clip_.max)) - corner, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, Window::WaitForFramebuffer());
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(corner.x, corner.y, extent.x, extent.y);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that it adds up as coverage: half-transparent ink over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    program_.Use();
    program_.Set("screen", Vec2(screen));
}

void Painter::Flush() {
    if (vertices_.empty()) return;
    // Set for every batch, since drawing a model's likeness in between leaves the renderer's state behind.
    ApplyState();
    if (bound_) {
        bound_->Bind();
    } else {
        glBindTexture(GL_TEXTURE_2D, atlas_.id());
    }
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, std::span(vertices_).size_bytes(), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    vertices_.clear();
}

// Flushes first, because queued vertices still point at places in the atlas that are about to be
// overwritten. All cached regions go with it, so the white texel is packed again at once.
void Painter::ClearAtlas() {
    Flush();
    sprites_.clear();
    glyphs_.clear();
    shelf_ = IVec2(0);
    shelfHeight_ = 0;
    white_ = Pack(Image(1, 1, Color::white));
}

// Fills the atlas in rows from left to right, each as high as its highest picture. It may empty
// the whole atlas to make room, so callers must store the result in their cache after this
// returns, not before.
Painter::Region Painter::Pack(const Image& image) {
    if (image.empty()) return {};
    // A copy of its edge all round keeps the neighbours from bleeding in.
    Image framed(image.width + 2, image.height + 2);
    for (int y = 0; y < framed.height; ++y) {
        for (int x = 0; x < framed.width; ++x) {
            framed.at(x, y) = image.at(std::clamp(x - 1, 0, image.width - 1), std::clamp(y - 1, 0, image.height - 1));
        }
    }

    // With 2000 pixels used, a picture 100 wide would end at 2100, so it starts a new row above
    // the highest picture of the old one.
    if (shelf_.x + framed.width > atlasSide) shelf_ = {0, shelf_.y + std::exchange(shelfHeight_, 0)};
    if (shelf_.y + framed.height > atlasSide) ClearAtlas();
    glBindTexture(GL_TEXTURE_2D, atlas_.id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelf_.x, shelf_.y, framed.width, framed.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    framed.pixels.data());

    // The added 1 steps over the frame, so the region covers just the picture itself.
    const Vec2 first = Vec2(shelf_ + 1) / float{atlasSide};
    const Vec2 last = Vec2(shelf_ + 1 + image.size()) / float{atlasSide};
    shelf_.x += framed.width;
    shelfHeight_ = std::max(shelfHeight_, framed.height);
    // The image's first row is its top, hence the bottom left corner takes the larger vertical
    // coordinate.
    return {nullptr, {first.x, last.y}, {last.x, first.y}, image.size()};
}

// Chooses between a ready texture, a texture of its own for a large sprite, and the atlas. The
// scale is that at which the sprite shows, so a sprite drawn at two widths has two atlas entries.
Painter::Region Painter::RegionOf(const Sprite& sprite, float pixelsPerSpriteUnit) {
    const SourcePointer& source = sprite.source();
    if (!source) return white_;
    if (source->texture) return {.texture = source->texture, .pixels = source->texture->size()};

    const float scale = std::min(pixelsPerSpriteUnit, largestSprite / std::max(source->size.x, source->size.y));
    const IVec2 pixels = glm::max(IVec2(glm::round(source->size * scale)), 1);
    if (std::max(pixels.x, pixels.y) > largestPacked) {
        auto& [width, region] = largeSprites_[source];
        // A new entry starts with width 0, which no sprite has, so the first use also rasterises.
        // Each source keeps one large picture, replaced when its width changes.
        if (std::exchange(width, pixels.x) != pixels.x) {
            // The queue may still refer to the old texture by the plain pointer in bound_, and the
            // assignment below can release it.
            Flush();
            const auto texture = std::make_shared<Texture>(source->Rasterise(pixels), Texture::Filter::Linear,
                                                           Texture::Pixels::DroppedOnUpload);
            region = {.texture = texture, .pixels = texture->size()};
        }
        return region;
    }

    const std::pair key(source, pixels.x);
    if (const auto found = sprites_.find(key); found != sprites_.end()) return found->second;
    const Region region = Pack(source->Rasterise(pixels));
    return sprites_[key] = region;
}

const Painter::Region& Painter::RegionOf(const Typesetter::Glyph& glyph) {
    if (const auto found = glyphs_.find(glyph.Key()); found != glyphs_.end()) return found->second;
    const auto [image, offset] = Runtime::Get<Typesetter>().Rasterise(glyph);
    Region region = Pack(image);
    region.offset = offset;
    return glyphs_[glyph.Key()] = region;
}

// A null texture means the atlas. Vertices queued for another texture are flushed first; bound_
// does not own the texture, so it has to live until the next Flush.
void Painter::Add(const Texture* texture, const Region& region, Rect area, const Ink& ink, Cut cut) {
    if (region.pixels.x == 0) return;
    if (texture != bound_) Flush();
    bound_ = texture;
    const Vec4 color = ink.color.rgba() * tint_;
    const auto add = [&](Vec2 share) {
        vertices_.push_back({toScreen_ * Vec3(glm::mix(area.min, area.max, share), 1),
                             glm::mix(region.bottomLeft, region.topRight, share), color, ink.flat ? 1.0f : 0.0f});
    };
    // A fan around the first corner: four corners give the triangles 0 1 2 and 0 2 3. Fewer than
    // three give nothing.
    for (std::size_t i = 2; i < cut.size(); ++i) {
        for (const Vec2 share : {cut[0], cut[i - 1], cut[i]}) add(share);
    }
}

// Moves the corner to a whole screen pixel and rounds the size on its own, so equal boxes stay
// equal wherever they are. At 2 pixels per unit and origin 0, a corner at 10.3 goes to 21 pixels,
// or 10.5. Turned or otherwise scaled spaces are left alone.
Rect Painter::Snapped(Rect area) const {
    if (glm::distance(Vec2(toScreen_[0].x, toScreen_[1].y), Vec2(pixelsPerUnit_)) > 1e-4f) return area;
    const Vec2 origin = toScreen_[2];
    const Vec2 corner = (glm::round(area.min * pixelsPerUnit_ + origin) - origin) / pixelsPerUnit_;
    return {corner, corner + glm::round(area.size() * pixelsPerUnit_) / pixelsPerUnit_};
}

void Painter::Draw(const Sprite& sprite, Rect area, const Ink& ink, Cut cut) {
    const Vec2 scale = sprite ? area.size() / sprite.size() * pixelsPerUnit_ : Vec2(1);
    const Region region = RegionOf(sprite, std::max(scale.x, scale.y));
    Add(region.texture.get(), region, Snapped({area.min + ink.offset, area.max + ink.offset}), ink, cut);
}

// The sprite must not be empty, since its source is read here. It is rasterised at the scale of
// its border, and the middle parts are stretched.
void Painter::DrawSliced(const Sprite& sprite, Rect area, float borderScale, const Ink& ink) {
    area = Snapped({area.min + ink.offset, area.max + ink.offset});
    const Region region = RegionOf(sprite, borderScale * pixelsPerUnit_);
    const float slice = sprite.source()->slice;
    // Opposite borders may take half the area each at most: a border of 20 in a box 30 wide
    // shrinks to 15, leaving the middle no width.
    const Vec2 border = glm::min(Vec2(slice * borderScale), area.size() * 0.5f);
    const Vec2 edges[] = {area.min, area.min + border, area.max - border, area.max};
    const Vec2 shares[] = {Vec2(0), slice / sprite.size(), 1.0f - slice / sprite.size(), Vec2(1)};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            Region part = region;
            part.bottomLeft = glm::mix(region.bottomLeft, region.topRight, Vec2(shares[x].x, shares[y].y));
            part.topRight = glm::mix(region.bottomLeft, region.topRight, Vec2(shares[x + 1].x, shares[y + 1].y));
            Add(region.texture.get(), part, {{edges[x].x, edges[y].y}, {edges[x + 1].x, edges[y + 1].y}}, ink);
        }
    }
}

void Painter::Draw(const Texture& texture, Rect area, const Ink& ink) {
    Add(&texture, {.pixels = texture.size()}, area, ink);
}

void Painter::Draw(const TextBlock& block, Rect area, Vec2 align, const Ink& ink, float outline) {
    // In pixels of the widget's own space, shifted so that whole numbers fall on the screen's pixels.
    const Vec2 grid = glm::fract(Vec2(toScreen_[2]));
    const float top = area.max.y - (area.size().y - block.size.y) * (1 - align.y);
    // Quarter pixels, so nearly equal sizes share one cached glyph: 12.1 pixels becomes 48.
    const auto quarters = [&](float units) {
        return static_cast<int>(std::lround(std::min(units * pixelsPerUnit_, largestLetter) * 4));
    };
    for (const TextBlock::Line& line : block.lines) {
        const float left = area.min.x + (area.size().x - line.width) * align.x;
        for (const auto& [code, style, x, advance] : line.letters) {
            if (code == U' ') continue;
            // With the origin at 100.25 and a letter at 7.5, the pen is at 7.75: it shows at pixel
            // 107, rasterised for a shift of two thirds.
            const Vec2 pen = (Vec2(left + x, top - line.baseline) + ink.offset) * pixelsPerUnit_ + grid;
            const int shift = std::min(static_cast<int>(glm::fract(pen.x) * 3), 2);
            const Region& region =
                RegionOf({code, quarters(style.size), shift, quarters(outline), style.bold, style.italic});
            const Vec2 corner = Vec2(std::floor(pen.x), std::round(pen.y)) - grid + Vec2(region.offset);
            Ink letterInk = ink;
            // A letter's own colour keeps the ink's fade: 0.5 under 0.5 gives 0.25. Flat ink
            // overrides it, so shadows stay in one colour.
            if (style.color && !ink.flat) letterInk.color = style.color->WithAlpha(style.color->a * ink.color.a);
            Add(nullptr, region, {corner / pixelsPerUnit_, (corner + Vec2(region.pixels)) / pixelsPerUnit_}, letterInk);
        }
    }
}

}  // namespace Engine
