#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

using Pixel = glm::vec<4, std::uint8_t>;

/// Channels from 0 to 1; what lies outside is clamped.
inline Pixel ToPixel(Vec4 color) {
    return Pixel(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// RGBA pixels with straight alpha, the top row first.
struct Image {
    static constexpr int largestSide = 4096;

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Image() = default;
    Image(int width, int height, Color fill = Color::clear);

    /// What a PNG's or JPEG's header says, read without decoding anything.
    struct Header {
        const char* format;
        std::uint32_t width;
        std::uint32_t height;

        std::uint32_t longerSide() const { return std::max(width, height); }
    };

    /// Nothing for what is not a whole PNG or JPEG, or has a side over the bound. Safe for bytes from outside.
    static std::optional<Image> Decode(std::string_view bytes, int sideBound = largestSide);
    /// Nothing for what is neither a PNG nor a whole JPEG.
    static std::optional<Header> ReadHeader(std::string_view bytes);
    /// Fits the drawing into that size, keeping its proportions; a side of 0 follows from the other, or from the
    /// drawing's own size.
    static std::optional<Image> FromSvg(std::string_view svg, int width = 0, int height = 0);
    /// A PNG, JPEG or SVG file. The size is for SVG only.
    static std::optional<Image> Load(const std::filesystem::path& path, int width = 0, int height = 0);

    /// Makes the folder if need be.
    [[nodiscard]] bool SavePng(const std::filesystem::path& path) const;

    /// Each new pixel is the mean of those it covers, weighted by their alpha.
    Image Resized(int newWidth, int newHeight) const;

    bool empty() const { return pixels.empty(); }
    IVec2 size() const { return {width, height}; }
    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace Engine
