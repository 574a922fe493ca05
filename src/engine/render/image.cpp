/*
 * Turns PNG, JPEG and SVG bytes into RGBA images through SDL_image, writes PNG files and scales by
 * averaging. Decode tells the format by its first bytes and reads the size from the header; only
 * what is within the bound goes on to the library. The surfaces that the loaders return pass
 * through Adopt, which copies their pixels into an Image. Input that cannot be read gives nothing.
 */
#include "engine/render/image.h"

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace Engine {
namespace {

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using StreamPointer = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

StreamPointer Open(std::string_view bytes) {
    return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

// Takes the surface over, null included, and frees it whatever the outcome.
std::optional<Image> Adopt(SDL_Surface* loaded) {
    const SurfacePointer original(loaded, SDL_FreeSurface);
    if (!original) return std::nullopt;
    const SurfacePointer rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return std::nullopt;
    Image image(rgba->w, rgba->h);
    for (int y = 0; y < image.height; ++y) {
        // Row by row, because a surface may pad its rows: the pitch can exceed four times the
        // width.
        std::memcpy(&image.at(0, y), static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                    image.width * sizeof(Pixel));
    }
    return image;
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    // The cast keeps a byte above 127 from being read as negative. The bytes 01 02 give 258.
    for (const char byte : bytes.substr(at, count)) value = value << 8 | static_cast<std::uint8_t>(byte);
    return value;
}

// The sizes come from the headers, so that a small file cannot make the decoder ask for gigabytes.
std::optional<Image::Header> PngHeader(std::string_view bytes) {
    // Eight bytes of signature, four of chunk length, four of type, then width and height make 24.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return Image::Header{"PNG", BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
}

std::optional<Image::Header> JpegHeader(std::string_view bytes) {
    // Starts behind the two opening bytes and goes from segment to segment. The 9 bytes asked for
    // reach to the end of the width in a frame header.
    for (std::size_t at = 2; at + 9 <= bytes.size() && bytes[at] == '\xFF';) {
        const std::uint32_t marker = BigEndian(bytes, at + 1, 1);
        // C4, C8 and CC lie in the range of frame markers but carry no size.
        const bool startsFrame = (marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startsFrame) {
            // The decoder would pad a file that was cut short with grey.
            if (bytes.find("\xFF\xD9", at) == std::string_view::npos) return std::nullopt;
            return Image::Header{"JPEG", BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
        }
        // Markers without a length do not belong here, and the decoder would read on where this walk skips.
        if (marker < 0xC0 || (marker >= 0xD0 && marker <= 0xDA)) return std::nullopt;
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        // A marker byte of FF is padding, passed one byte at a time.
        at += marker == 0xFF ? 1 : 2 + BigEndian(bytes, at + 2, 2);
    }
    return std::nullopt;
}

bool IsPng(std::string_view bytes) {
    return bytes.starts_with("\x89PNG\r\n\x1A\n");
}

}  // namespace

Image::Image(int width, int height, Color fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, ToPixel(fill.rgba())) {}

std::optional<Image> Image::Decode(std::string_view bytes, int sideBound) {
    const auto header = ReadHeader(bytes);
    // Comes before any decoding, so an oversized picture costs only the walk through its header.
    if (!header || header->longerSide() > static_cast<std::uint32_t>(sideBound)) return std::nullopt;
    const StreamPointer stream = Open(bytes);
    return Adopt(IsPng(bytes) ? IMG_LoadPNG_RW(stream.get()) : IMG_LoadJPG_RW(stream.get()));
}

std::optional<Image::Header> Image::ReadHeader(std::string_view bytes) {
    if (IsPng(bytes)) return PngHeader(bytes);
    return bytes.starts_with("\xFF\xD8") ? JpegHeader(bytes) : std::nullopt;
}

std::optional<Image> Image::FromSvg(std::string_view svg, int width, int height) {
    if (svg.empty() || std::max(width, height) > largestSide) return std::nullopt;
    // The temporary stream lasts until the end of the whole expression, and so through the
    // loading.
    return Adopt(IMG_LoadSizedSVG_RW(Open(svg).get(), width, height));
}

std::optional<Image> Image::Load(const std::filesystem::path& path, int width, int height) {
    std::ostringstream bytes;
    // A file that cannot be opened leaves this empty, and both decoders return nothing for that.
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return path.extension() == ".svg" ? FromSvg(bytes.view(), width, height) : Decode(bytes.view());
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (empty()) return false;
    // The library starts its PNG support on first use, which is not safe from two threads at once.
    [[maybe_unused]] static const int started = IMG_Init(IMG_INIT_PNG);
    std::error_code ignored;
    // An error is ignored here because the save below then fails and reports it.
    std::filesystem::create_directories(path.parent_path(), ignored);
    const SurfacePointer surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels.data()), width, height,
                                                                    32, width * 4, SDL_PIXELFORMAT_RGBA32),
                                 SDL_FreeSurface);
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

Image Image::Resized(int newWidth, int newHeight) const {
    // Averaging each pixel with itself alone would give it back unchanged.
    if (newWidth == width && newHeight == height) return *this;
    Image result(newWidth, newHeight);
    if (empty()) return result;
    for (int y = 0; y < newHeight; ++y) {
        const int top = y * height / newHeight;
        // 5 rows made into 2 are split into rows 0 to 1 and 2 to 4. When enlarging, the maximum
        // keeps one row in reach.
        const int bottom = std::max(top + 1, (y + 1) * height / newHeight);
        for (int x = 0; x < newWidth; ++x) {
            const int left = x * width / newWidth;
            const int right = std::max(left + 1, (x + 1) * width / newWidth);
            Vec4 sum{0};
            for (int row = top; row < bottom; ++row) {
                for (int column = left; column < right; ++column) {
                    const Vec4 pixel = at(column, row);
                    // Clear pixels count a little, so that filtering finds their colour and not black.
                    const float weight = pixel.a + 0.01f;
                    sum += Vec4(Vec3(pixel) * weight, weight);
                }
            }
            const auto count = static_cast<float>((bottom - top) * (right - left));
            // Colour is divided by the sum of weights, alpha by the number of pixels: opaque red
            // beside clear black gives red at alpha 128. The sum is above 0 even where all are
            // clear.
            result.at(x, y) = Pixel(Vec4(Vec3(sum) / sum.a, sum.a / count) + 0.5f);
        }
    }
    return result;
}

}  // namespace Engine
