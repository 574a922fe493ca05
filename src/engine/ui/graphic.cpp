/*
 * Paints boxes, sprites, textures and text into a rectangle that starts at the origin, and
 * typesets the text. Shadows and outlines are drawn before the graphic itself, so they lie behind
 * it. Text is set on demand: painting, measuring and the check for fit all go through one method
 * that compares the request with the last one and sets it again only if something differs. The
 * tweens at the end animate a graphic's or group's alpha and an image's fill.
 */
#include "engine/core/runtime.h"
#include "engine/localization/localization.h"
#include "engine/ui/painter.h"
#include "engine/ui/placement.h"
#include "engine/ui/sprite_source.h"
#include "engine/ui/ui.h"

namespace Engine {
namespace {

/// The part of a square that a filled image shows.
std::vector<Vec2> CutOf(UiImage::Fill fill, float amount) {
    if (fill == UiImage::Fill::horizontal) return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
    if (fill == UiImage::Fill::vertical) return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};

    const auto onEdge = [](float turns) {
        // Sine for x and cosine for y make zero turns point up and let the angle grow clockwise.
        const Vec2 direction(std::sin(turns * glm::two_pi<float>()), std::cos(turns * glm::two_pi<float>()));
        // Dividing by the larger part pushes the direction out to the square's edge; an eighth of
        // a turn lands on the corner (1, 1).
        return 0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y));
    };
    std::vector<Vec2> fan{Vec2(0.5f), onEdge(0)};
    // Adds the corners already passed. An amount of 0.5 gives the centre, (0.5, 1), (1, 1), (1, 0)
    // and (0.5, 0).
    for (float corner = 0.125f; corner < amount; corner += 0.25f) fan.push_back(onEdge(corner));
    fan.push_back(onEdge(amount));
    return fan;
}

/// Narrows centred lines for as long as they stay as many, so that no last word stands alone.
void Balance(TextBlock& block, std::string_view text, const TextStyle& style) {
    while (block.lines.size() > 1) {
        TextBlock narrower = Runtime::Get<Typesetter>().Set(text, style, block.size.x - 1);
        // The last test also ends the loop: a pass that gains no width would otherwise repeat
        // itself forever.
        if (narrower.lines.size() > block.lines.size() || narrower.brokeWord || narrower.size.x >= block.size.x) return;
        block = std::move(narrower);
    }
}

Color Under(Color effect, Color graphic) {
    // Effects fade with their graphic: a shadow of 0.5 under a graphic of 0.4 is drawn at 0.2.
    return effect.WithAlpha(effect.a * graphic.a);
}

}  // namespace

void Graphic::Shadow::Describe(Fields& fields) {
    // Set before the field is read, so a shadow described without "enabled" is on.
    enabled = true;
    fields("enabled", enabled);
    fields("offset", offset);
    fields("color", color);
}

void Graphic::Outline::Describe(Fields& fields) {
    fields("width", width);
    fields("color", color);
}

void Graphic::Describe(Fields& fields) {
    fields("color", color);
    fields("shadow", shadow);
    fields("outline", outline);
    fields("blocksPresses", blocksPresses);
}

void UiImage::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("sprite", sprite);
    fields("stretch", stretch);
    fields("sliceScale", sliceScale);
    fields("fill", fill);
    fields("fillAmount", fillAmount);
}

void UiImage::Paint(Painter& painter, Vec2 size) const {
    const float amount = Clamp01(fillAmount);
    if (amount == 0) return;

    const bool sliced = sprite && sprite.source()->slice > 0;
    Rect area{Vec2(0), size};
    // A sliced image fills by shrinking its rectangle, in height for a vertical fill and in width
    // for the others. The cut below is not used for it.
    if (sliced) {
        // A bar keeps both its ends as it fills.
        area.max[fill == Fill::vertical ? 1 : 0] *= amount;
    } else if (sprite && !stretch) {
        // The smaller ratio keeps the whole sprite inside: 50 by 50 in 200 by 100 is doubled to
        // 100 by 100 and centred from x 50 to 150.
        const Vec2 fitted = sprite.size() * std::min(size.x / sprite.size().x, size.y / sprite.size().y);
        area = {(size - fitted) * 0.5f, (size + fitted) * 0.5f};
    }
    const std::vector<Vec2> cut = CutOf(fill, amount);
    const auto draw = [&](const Painter::Ink& ink) {
        sliced ? painter.DrawSliced(sprite, area, sliceScale, ink) : painter.Draw(sprite, area, ink, cut);
    };

    if (shadow.enabled) draw({Under(shadow.color, color), true, shadow.offset});
    constexpr int outlineCopies = 8;
    // Copies shifted evenly around a circle stand in for a real outline, and a width of zero draws
    // none.
    for (int i = 0; outline.width > 0 && i < outlineCopies; ++i) {
        const float angle = glm::two_pi<float>() * i / outlineCopies;
        draw({Under(outline.color, color), true, Vec2(std::cos(angle), std::sin(angle)) * outline.width});
    }
    draw({color});
}

void RawImage::Paint(Painter& painter, Vec2 size) const {
    if (texture) painter.Draw(*texture, {Vec2(0), size}, {color});
}

struct Text::Cache {
    struct Request {
        std::string text;
        TextStyle style;
        Vec2 room{-1};
        float smallest = 0;
        bool wrap = false;

        bool operator==(const Request&) const = default;
    };

    Request request;
    TextBlock block;
    bool fits = true;
};

// Painting and measuring ask for different room, so with a single cache each would throw out the
// other's result.
Text::Text() : shown_(std::make_unique<Cache>()), measured_(std::make_unique<Cache>()) {}

Text::~Text() = default;

void Text::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("text", text_);
    if (TextKey key; fields("key", key)) key_ = key;
    fields("size", fontSize);
    fields("minSize", minFontSize);
    DescribePoint(fields, "align", align);
    DescribeSides(fields, "padding", padding);
    fields("spacing", spacing);
    fields("wrap", wrap);
    fields("bold", bold);
    fields("italic", italic);
    fields.Expect(fontSize > 0, "size", "a positive number");
    fields.Expect(minFontSize > 0, "minSize", "a positive number");
}

std::string Text::text() const {
    // A key wins over plain text and is looked up at each call, so a changed translation alters
    // the request in Block.
    return key_.empty() ? text_ : Localization::Translate(key_);
}

void Text::SetText(std::string text) {
    text_ = std::move(text);
    key_.clear();
}

void Text::SetKey(std::string key) {
    text_.clear();
    key_ = std::move(key);
}

const TextBlock& Text::Block(Vec2 size, Cache& cache) const {
    // A rectangle that hugs the text must not break it again for a rounding error.
    constexpr float slack = 0.05f;
    Cache::Request request{text(), {fontSize, spacing, bold, italic}, size - Total(padding) + slack, minFontSize, wrap};
    if (request == cache.request) return cache.block;

    // Shrinks until the text fits without a broken word, or the minimum is reached: 20 with a
    // minimum of 17.5 tries 20, 19, 18 and 17.5.
    for (TextStyle style = request.style;; style.size = std::max(style.size - 1, minFontSize)) {
        // Without wrapping the width is unlimited here, and text that is too wide shows up only in
        // the comparison with the room.
        cache.block = Runtime::Get<Typesetter>().Set(request.text, style, wrap ? request.room.x : INFINITY);
        cache.fits = glm::all(glm::lessThanEqual(cache.block.size, request.room));
        if ((!cache.fits || cache.block.brokeWord) && style.size > minFontSize) continue;
        if (align.x == 0.5f) Balance(cache.block, request.text, style);
        break;
    }
    // Stored only after the loop, which still reads the request's text and room.
    cache.request = std::move(request);
    return cache.block;
}

Vec2 Text::PreferredSize(float width) const {
    // Unlimited height means that only the width can make the text shrink.
    return Block({width, INFINITY}, *measured_).size + Total(padding);
}

bool Text::Fits() const {
    // Block has to run first, since it brings the cached answer up to date. Text without lines
    // counts as fitting.
    return Block(Place(object()).size, *shown_).lines.empty() || shown_->fits;
}

void Text::Paint(Painter& painter, Vec2 size) const {
    const TextBlock& block = Block(size, *shown_);
    const Rect area = Inset(size, padding);
    if (shadow.enabled) {
        // Given the outline's width, so the shadow matches the outlined letters.
        painter.Draw(block, area, align, {Under(shadow.color, color), true, shadow.offset}, outline.width);
    }
    if (outline.width > 0) painter.Draw(block, area, align, {Under(outline.color, color), true}, outline.width);
    painter.Draw(block, area, align, {color});
}

namespace Tweens {

Tween Fade(Graphic& graphic, float alpha, float seconds) {
    return To(graphic, graphic.color.a, alpha, seconds);
}

Tween Fade(CanvasGroup& group, float alpha, float seconds) {
    return To(group, group.alpha, alpha, seconds);
}

Tween Fill(UiImage& image, float amount, float seconds) {
    return To(image, image.fillAmount, amount, seconds);
}

}  // namespace Tweens
}  // namespace Engine
