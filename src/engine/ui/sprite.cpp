/*
 * Turns content descriptions into sprites, each a shared pointer to a source. Drawings are cached
 * by name and likenesses by the hash of their description, so later requests share the first
 * source, while a texture gets a new source on each call. Loading settles just the text, the
 * natural size and the framing; pixels are made when Rasterise is called.
 */
#include "engine/core/content.h"
#include "engine/render/model.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/ui/sprite_source.h"

namespace Engine {
namespace {

constexpr Vec2 likenessSize{96};

/// The numbers of an attribute of the drawing's root element.
std::vector<float> RootNumbers(std::string_view svg, std::string_view attribute) {
    // The root ends at the first '>' after "<svg", so attributes of child elements are not
    // matched.
    const std::string_view root = svg.substr(0, svg.find('>', svg.find("<svg")));
    // The leading space keeps a name from matching the tail of a longer one.
    const std::size_t at = root.find(fmt::format(" {}=\"", attribute));
    if (at == root.npos) return {};
    std::istringstream text{std::string(root.substr(root.find('"', at) + 1))};
    text.imbue(std::locale::classic());
    // Reading stops at the first thing that is no number: "0 0 64 32" gives four values, but
    // "0,0,64,32" gives one.
    return {std::istream_iterator<float>(text), {}};
}

struct Likeness {
    void Describe(Fields& fields) {
        fields.Required("model", model);
        fields("turn", turn);
        fields("zoom", zoom);
    }

    Asset<const Model> model;
    Vec3 turn{20, 30, 0};
    float zoom = 1;
};

}  // namespace

Image Sprite::Source::Rasterise(IVec2 pixels) const {
    if (!model) return Image::FromSvg(svg, pixels.x, pixels.y).value_or(Image());
    Graphics::Portrait framing = portrait;
    framing.size = pixels;
    return Graphics::Photograph(*model, framing);
}

Sprite Sprite::Named(std::string_view name, const Data& asker) {
    std::shared_ptr<void>& slot = Resources::CacheSlot(typeid(Source), name);
    if (!slot) {
        const auto path = Content::Find(fmt::format("icons/{}.svg", name));
        if (!path) asker.FailUnknown("icon", name, Content::List("icons", ".svg"));

        auto source = std::make_shared<Source>();
        source->svg = Files::Read(*path).value_or("");
        const std::vector<float> box = RootNumbers(source->svg, "viewBox");
        // The box holds x, y, width and height, so "0 0 64 32" makes a sprite of 64 by 32 units.
        if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) asker.Fail(fmt::format("icon '{}' needs a viewBox", name));
        source->size = {box[2], box[3]};
        if (const auto slice = RootNumbers(source->svg, "data-slice"); !slice.empty()) source->slice = slice.front();
        slot = source;
    }
    Sprite sprite;
    sprite.source_ = std::static_pointer_cast<const Source>(slot);
    return sprite;
}

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    Sprite sprite;
    // Sprites compare by source pointer, so two made from one texture by separate calls are
    // unequal.
    if (texture) sprite.source_ = std::make_shared<Source>(Source{.size = texture->size(), .texture = texture});
    return sprite;
}

Vec2 Sprite::size() const {
    return source_ ? source_->size : Vec2(0);
}

void ReadField(const Data& data, Sprite& sprite, Loading&) {
    if (!data.IsMap()) {
        sprite = data.IsNull() || data.Text().empty() ? Sprite() : Sprite::Named(data.Text(), data);
        return;
    }
    // Equal descriptions give equal sprites, which share one picture.
    std::shared_ptr<void>& slot = Resources::CacheSlot(typeid(Likeness), std::to_string(data.Hash()));
    if (!slot) {
        // These names bind in the order of Likeness's fields, so the two orders must match.
        const auto [model, turn, zoom] = Read<Likeness>(data);
        slot = std::make_shared<Sprite::Source>(
            Sprite::Source{.size = likenessSize,
                           .model = model,
                           .portrait = {.yaw = turn.y, .pitch = turn.x, .roll = turn.z, .zoom = zoom}});
    }
    sprite.source_ = std::static_pointer_cast<const Sprite::Source>(slot);
}

}  // namespace Engine
