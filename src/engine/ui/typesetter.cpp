/*
 * Turns tagged text into positioned lines, and single glyphs into white bitmaps, by way of
 * FreeType. Set parses the tags into letters that carry their own style, measures them and breaks
 * the lines; Rasterise draws one letter at a given pixel size. Advances are read unscaled and kept
 * per code point, which makes line breaks independent of pixel sizes. Measuring and drawing share
 * one face, and a load overwrites its glyph slot, so calls on one Typesetter must not overlap.
 */
#include "engine/ui/typesetter.h"

#include <ft2build.h>

#include <bit>
#include <charconv>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace Engine {
namespace {

using Letter = TextBlock::Letter;

constexpr const char* fontFiles[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                     "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
                                     "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"};

// Shares of the font size.
constexpr float lineHeight = 1.26f;
// At size 20 a line is 25.2 units high, with its baseline 19.4 below its top.
constexpr float baselineDepth = 0.97f;
constexpr float boldWeight = 0.045f;
constexpr float italicSlant = 0.2f;

constexpr char32_t noBreakSpace = 0xA0;

bool IsIdeographic(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF);
}

// The prohibitions come first, so they win even beside ideographs. A space may not start a line:
// in "a  b" the only break is before the b, and the spaces stay behind on the upper line.
bool MayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view neverFirst = U" .,:;!?)»，。、：；！？）》」』”…";
    constexpr std::u32string_view neverLast = U"(«（《「『“";
    if (neverFirst.find(after) != neverFirst.npos || neverLast.find(before) != neverLast.npos) return false;
    return before == U' ' || before == U'-' || IsIdeographic(before) || IsIdeographic(after);
}

std::optional<Color> ParseColor(std::string_view text) {
    constexpr std::pair<std::string_view, std::string_view> named[] = {
        {"white", "#FFFFFF"}, {"black", "#000000"},  {"red", "#FF0000"},   {"green", "#008000"},
        {"blue", "#0000FF"},  {"yellow", "#FFFF00"}, {"orange", "#FFA500"}};
    for (const auto& [name, hex] : named) {
        if (text == name) text = hex;
    }
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    std::uint32_t bits = 0;
    if (std::from_chars(text.begin() + 1, text.end(), bits, 16).ptr != text.end()) return std::nullopt;
    // Six digits get an opaque alpha: FF8000 becomes FF8000FF, which is then split from the top
    // byte down.
    if (text.size() == 7) bits = bits << 8 | 0xFF;
    const auto channel = [&](int shift) { return (bits >> shift & 0xFF) / 255.0f; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

/// False for what is no tag, and so is shown as it is written.
bool ApplyTag(std::string_view tag, std::vector<TextStyle>& styles) {
    constexpr int largestSize = 300;
    if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") {
        // A closing tag pops the newest style, whichever tag opened it. The base style is never
        // popped, so a stray closing tag changes nothing and styles.back() stays valid.
        if (styles.size() > 1) styles.pop_back();
        return true;
    }
    // Starting from a copy of the current style lets nested tags add up.
    TextStyle style = styles.back();
    if (tag == "b") {
        style.bold = true;
    } else if (tag == "i") {
        style.italic = true;
    } else if (tag.starts_with("color=")) {
        style.color = ParseColor(tag.substr(tag.find('=') + 1));
        if (!style.color) return false;
    } else if (tag.starts_with("size=")) {
        int size = 0;
        if (std::from_chars(tag.begin() + tag.find('=') + 1, tag.end(), size).ptr != tag.end()) return false;
        style.size = static_cast<float>(std::clamp(size, 1, largestSize));
    } else {
        return false;
    }
    styles.push_back(style);
    return true;
}

std::vector<Letter> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<Letter> letters;
    std::vector<TextStyle> styles{base};
    while (!text.empty()) {
        const std::size_t close = text.front() == '<' ? text.find('>') : text.npos;
        if (close != text.npos && ApplyTag(text.substr(1, close - 1), styles)) {
            text.remove_prefix(close + 1);
            continue;
        }
        // The search starts at 1 so that a '<' which opens no tag is taken as text and each pass
        // consumes something: "a<b" is read as "a", then "<b".
        const std::string_view plain = text.substr(0, text.find('<', 1));
        for (const char32_t code : DecodeUtf8(plain)) letters.push_back({code, styles.back()});
        text.remove_prefix(plain.size());
    }
    return letters;
}

void AddLine(TextBlock& block, std::span<const Letter> letters, float emptySize) {
    while (!letters.empty() && letters.back().code == U' ') letters = letters.first(letters.size() - 1);
    TextBlock::Line line{{letters.begin(), letters.end()}};
    // A line without letters, as between two newlines, still takes up the height of the base size.
    float tallest = letters.empty() ? emptySize : 0;
    for (Letter& letter : line.letters) {
        letter.x = line.width;
        line.width += letter.advance;
        tallest = std::max(tallest, letter.style.size);
    }
    line.baseline = block.size.y + tallest * baselineDepth;
    block.size = {std::max(block.size.x, line.width), block.size.y + tallest * lineHeight};
    block.lines.push_back(std::move(line));
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        // The count of leading one bits is the sequence's length: 0 for ASCII, 2 to 4 for longer
        // ones. A count of 1 is a stray continuation byte.
        const int length = std::countl_one(lead);
        char32_t code = lead & (0x7F >> length);
        int read = 1;
        // Stops at a byte that does not continue the sequence and leaves it for the next pass, so
        // a lead byte E4 followed by "a" gives U+FFFD and then "a".
        for (; read < length && i < text.size() && (text[i] & 0xC0) == 0x80; ++read) {
            code = code << 6 | (text[i++] & 0x3F);
        }
        codes += length == 0 || (length > 1 && length <= 4 && read == length) ? code : U'\uFFFD';
    }
    return codes;
}

std::uint64_t Typesetter::Glyph::Key() const {
    // From the top: the code, 16 bits of size, 8 of outline, 2 of shift, then bold and italic.
    // Keys stay distinct only while each value fits its bits: a shift below 4, an outline below
    // 256 quarter pixels.
    std::uint64_t key = code;
    key = key << 16 | (quarterPixels & 0xFFFF);
    key = key << 8 | (outlineQuarterPixels & 0xFF);
    return key << 4 | shift << 2 | bold << 1 | italic;
}

Typesetter::Typesetter() {
    if (FT_Init_FreeType(&library_) == 0) {
        for (const char* file : fontFiles) {
            if (FT_New_Face(library_, file, 0, &face_) == 0) return;
        }
        // The destructor does not run when a constructor throws, so the library is released here.
        FT_Done_FreeType(library_);
    }
    throw std::runtime_error("the game's font is missing: install fonts-wqy-microhei");
}

Typesetter::~Typesetter() {
    // This also frees the faces opened from the library, so face_ needs no call of its own.
    FT_Done_FreeType(library_);
}

bool Typesetter::Has(char32_t code) const {
    return code == U'\n' || code == noBreakSpace || FT_Get_Char_Index(face_, code) != 0;
}

float Typesetter::Advance(char32_t code) {
    const auto [entry, added] = advances_.try_emplace(code);
    if (added && FT_Load_Char(face_, code == noBreakSpace ? U' ' : code, FT_LOAD_NO_SCALE) == 0) {
        // Font units over units per em give a share of the font size: 512 of 1024 is 0.5. If the
        // load fails, the 0 stays cached and is not tried again.
        entry->second = static_cast<float>(face_->glyph->advance.x) / face_->units_per_EM;
    }
    return entry->second;
}

TextBlock Typesetter::Set(std::string_view richText, const TextStyle& style, float width) {
    std::vector<Letter> letters = ParseRichText(richText, style);
    for (Letter& letter : letters) {
        // With no spacing, an advance of 0.5 at size 20 gives 10 units, or 10.9 in bold.
        letter.advance = (Advance(letter.code) + style.spacing + letter.style.bold * boldWeight) * letter.style.size;
    }

    TextBlock block;
    std::size_t start = 0, lastBreak = 0;
    float used = 0;
    // Ends a line before `end` and returns where to go on. Letters between the break and the
    // overflow are measured again: with letters 10 wide and a width of 35, "ab cd" overflows at c,
    // yields "ab" and resumes at c.
    const auto endLine = [&](std::size_t end, std::size_t next) {
        AddLine(block, std::span(letters).subspan(start, end - start), style.size);
        start = lastBreak = next;
        used = 0;
        return next;
    };
    for (std::size_t i = 0; i < letters.size();) {
        const char32_t code = letters[i].code;
        if (i > start && MayBreakBetween(letters[i - 1].code, code)) lastBreak = i;
        used += letters[i].advance;
        if (code == U'\n') {
            i = endLine(i, i + 1);
        } else if (used > width && i > start && code != U' ') {
            // When lastBreak is still the start, the line offers no break and the word is cut
            // before letter i. Since i is past the start, a line keeps at least one letter, and
            // the loop advances even when the width is less than a letter.
            block.brokeWord |= lastBreak == start;
            const std::size_t end = lastBreak == start ? i : lastBreak;
            i = endLine(end, end);
        } else {
            ++i;
        }
    }
    // Text that ends in a newline gets no further empty line, and empty text gives no lines.
    if (start < letters.size()) endLine(letters.size(), letters.size());
    return block;
}

Typesetter::Bitmap Typesetter::Rasterise(const Glyph& glyph) {
    // FreeType counts in 64ths of a pixel.
    constexpr int perQuarter = 16;
    // At 72 dots per inch a point is a pixel, so 40 quarter pixels become 640 units, or 10 pixels.
    FT_Set_Char_Size(face_, 0, glyph.quarterPixels * perQuarter, 72, 72);
    if (glyph.code == noBreakSpace || FT_Load_Char(face_, glyph.code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return {};
    }

    FT_Outline& outline = face_->glyph->outline;
    if (glyph.italic) {
        // Moves points right by a fifth of their height above the baseline, in 16.16 fixed point.
        const FT_Matrix shear{0x10000, static_cast<FT_Fixed>(italicSlant * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    // Ideographs have little room between their strokes.
    const float weight = glyph.bold ? boldWeight * (IsIdeographic(glyph.code) ? 0.5f : 1.0f) : 0.0f;
    const auto thicker = static_cast<FT_Pos>(weight * glyph.quarterPixels * perQuarter);
    const FT_Pos rim = glyph.outlineQuarterPixels * perQuarter;
    if (thicker + rim > 0) FT_Outline_EmboldenXY(&outline, thicker + 2 * rim, thicker / 2 + 2 * rim);
    // The outline grew by twice the rim, once for each side, so moving it back by one rim keeps
    // the letter centred. A shift of 2 adds 42 of a pixel's 64 units.
    FT_Outline_Translate(&outline, glyph.shift * 64 / 3 - rim, -rim);
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};

    const FT_Bitmap& source = face_->glyph->bitmap;
    Image image(static_cast<int>(source.width), static_cast<int>(source.rows));
    for (int y = 0; y < image.height; ++y) {
        // Coverage goes into alpha. Rows are found by pitch, which can be more than the width.
        for (int x = 0; x < image.width; ++x) image.at(x, y) = {255, 255, 255, source.buffer[y * source.pitch + x]};
    }
    // bitmap_top is the height of the top edge above the baseline: 12 with 15 rows puts the bottom
    // edge at -3.
    const IVec2 offset(face_->glyph->bitmap_left, face_->glyph->bitmap_top - image.height);
    return {std::move(image), offset};
}

}  // namespace Engine
