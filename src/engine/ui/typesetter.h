#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/image.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Engine {

struct TextStyle {
    float size = 16;
    float spacing = 0;
    bool bold = false;
    bool italic = false;
    /// From a tag; otherwise the colour is the painter's.
    std::optional<Color> color;

    bool operator==(const TextStyle&) const = default;
};

/// Text broken into lines.
struct TextBlock {
    struct Letter {
        char32_t code;
        TextStyle style;
        float x = 0;
        float advance = 0;
    };

    struct Line {
        std::vector<Letter> letters;
        float width = 0;
        /// Down from the top of the block.
        float baseline = 0;
    };

    std::vector<Line> lines;
    Vec2 size{0};
    /// A word was longer than a line.
    bool brokeWord = false;
};

/// The game's font. Its measures do not depend on the screen, so that lines break alike at every resolution.
class Typesetter : public Object {
public:
    /// One letter as it is drawn.
    struct Glyph {
        char32_t code;
        int quarterPixels;
        /// Thirds of a pixel to the right.
        int shift;
        int outlineQuarterPixels;
        bool bold, italic;

        std::uint64_t Key() const;
    };

    struct Bitmap {
        Image image;
        /// Of the image's bottom left corner, from the pen.
        IVec2 offset{0};
    };

    Typesetter();
    ~Typesetter() override;

    TextBlock Set(std::string_view richText, const TextStyle& style, float width);
    Bitmap Rasterise(const Glyph& glyph);
    bool Has(char32_t code) const;

private:
    float Advance(char32_t code);

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::unordered_map<char32_t, float> advances_;
};

/// Malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Engine
