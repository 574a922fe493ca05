#pragma once

#include "engine/ui/graphic.h"

namespace Engine {

struct TextBlock;

/// Text that wraps, and shrinks rather than spill. It understands <b>, <i>, <color=#RRGGBB> and <size=20>.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    void Describe(Fields& fields) override;
    void Paint(Painter& painter, Vec2 size) const override;

    /// What it shows now.
    std::string text() const;
    void SetText(std::string text);

    /// Shows the key's translation, whichever the language is, until the next SetText.
    void SetKey(std::string key);
    const std::string& key() const { return key_; }

    /// The room that it needs at its full size, padding included, when lines may be this wide.
    Vec2 PreferredSize(float width) const;
    /// False when it spills out of its rectangle even at its smallest.
    bool Fits() const;

    float fontSize = 26;
    float minFontSize = 12;
    /// Shares of the rectangle, from the bottom left.
    Vec2 align{0.5f};
    /// Left, top, right, bottom.
    Vec4 padding{0};
    /// Extra room after each letter, as a share of the font size.
    float spacing = 0;
    bool wrap = true;
    bool bold = false;
    bool italic = false;

private:
    struct Cache;

    const TextBlock& Block(Vec2 size, Cache& cache) const;

    std::string text_;
    std::string key_;
    std::unique_ptr<Cache> shown_;
    std::unique_ptr<Cache> measured_;
};

}  // namespace Engine
