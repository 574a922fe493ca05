/*
 * Draws short films out of moving SVG drawings and adds the jobs that bake them to MP4, with a PNG
 * still where one is asked for. AddVideoJobs loads each film, whose Describe also hashes its data
 * and drawings. The drawing itself waits inside the job's function: Film paints its cels for each
 * moment, and WriteMp4 encodes the results. Each job carries a hash combined from the sources, the
 * film and, for the video, the sound.
 */
#include "bake/jobs.h"
#include "bake/sound/recipe.h"
#include "bake/video/mp4_writer.h"
#include "engine/audio/audio.h"
#include "engine/core/content.h"

namespace Bake {
namespace {

using namespace Engine;

/// A number, or a curve over the seconds of the video.
struct Animated {
    float At(float time) const { return curve ? curve->Evaluate(time) : value; }

    float value = 0;
    std::optional<Curve> curve;
};

// A list is read as a curve and anything else as a plain number. Once there is a curve, At ignores
// the number.
void ReadField(const Data& data, Animated& animated, Loading& loading) {
    if (data.IsList()) return ReadField(data, animated.curve, loading);
    ReadField(data, animated.value, loading);
}

/// An SVG drawing that moves over the background. Positions are pixels from the middle of the picture, y down.
struct Cel {
    void Describe(Fields& fields) {
        std::string name;
        fields.Required("picture", name);
        fields("x", x);
        fields("y", y);
        fields("scale", scale);
        fields("roll", roll);
        fields("alpha", alpha);
        fields("wipe", wipe);
        const auto file = Content::Find("videos/" + name + ".svg");
        // A missing file and one that cannot be loaded both end up empty, so one expectation
        // covers both.
        std::optional<Image> loaded = file ? Image::Load(*file) : std::nullopt;
        fields.Expect(loaded.has_value(), "picture", "an SVG file under videos/");
        if (loaded) image = std::move(*loaded);
    }

    /// With premultiplied alpha.
    Vec4 Sample(Vec2 point) const {
        // Pixel centres lie at halves. For x = 2.75 the corner is 2 and the share 0.25: three
        // quarters of pixel 2 and a quarter of pixel 3.
        const Vec2 corner = glm::floor(point - 0.5f);
        const Vec2 share = point - 0.5f - corner;
        const auto texel = [&](int right, int down) {
            const IVec2 at = IVec2(corner) + IVec2(right, down);
            // Outside the drawing everything is transparent, so its borders fade out instead of
            // ending in steps.
            if (at.x < 0 || at.y < 0 || at.x >= image.width || at.y >= image.height) return Vec4(0);
            const Vec4 color = Vec4(image.at(at.x, at.y)) / 255.0f;
            // Multiplied before mixing, so that the hidden colour of transparent pixels does not
            // tint the edges.
            return Vec4(Vec3(color) * color.a, color.a);
        };
        return glm::mix(glm::mix(texel(0, 0), texel(1, 0), share.x), glm::mix(texel(0, 1), texel(1, 1), share.x),
                        share.y);
    }

    void Draw(Image& frame, float time) const {
        constexpr float wipeSoftness = 0.12f;
        // The wipe is stretched by the width of its soft edge, so that at 1 the right border is
        // fully shown too: (1.12 - 1) / 0.12 = 1.
        const float opacity = alpha.At(time), size = scale.At(time), wiped = wipe.At(time) * (1 + wipeSoftness);
        // Also keeps a size of zero out of the division below.
        if (opacity <= 0 || size <= 0 || wiped <= 0) return;

        const float sine = std::sin(glm::radians(roll.At(time))), cosine = std::cos(glm::radians(roll.At(time)));
        // The inverse of the turn and the scale: it leads from the frame back into the drawing, so
        // every covered pixel gets a value and no gaps open. A positive roll turns clockwise on
        // the screen.
        const glm::mat2 toCel = glm::mat2(cosine, -sine, sine, cosine) / size;
        const Vec2 half = Vec2(image.size()) / 2.0f;
        const Vec2 centre = Vec2(frame.size()) / 2.0f + Vec2(x.At(time), y.At(time));
        // Half the box around the turned drawing, plus a pixel for the soft border. A drawing of
        // 100 by 40 rolled by 90 degrees at scale 1 reaches 21 across and 51 down.
        const Vec2 reach = size * (half * std::abs(cosine) + Vec2(half.y, half.x) * std::abs(sine)) + 1.0f;
        const IVec2 first = glm::max(IVec2(centre - reach), 0), end = glm::min(IVec2(centre + reach), frame.size());
        for (int row = first.y; row < end.y; ++row) {
            for (int column = first.x; column < end.x; ++column) {
                const Vec2 point = half + toCel * (Vec2(column, row) + 0.5f - centre);
                // At a wipe of 0.5 the limit is 0.56: the drawing is whole up to 44% of its width
                // and gone from 56% on.
                const float shown = Clamp01((wiped - point.x / static_cast<float>(image.width)) / wipeSoftness);
                const Vec4 color = Sample(point) * opacity * shown;
                Pixel& pixel = frame.at(column, row);
                // The colour is already multiplied by its alpha, so only what lies beneath is
                // weighted.
                if (color.a > 0) pixel = ToPixel(color + Vec4(pixel) / 255.0f * (1 - color.a));
            }
        }
    }

    Image image;
    Animated x, y, roll;
    Animated scale{1}, alpha{1};
    /// How much of it shows, from the left.
    Animated wipe{1};
};

struct Film {
    static constexpr ResourceFolder folder{"videos"};
    static constexpr int framesPerSecond = 30;

    void Describe(Fields& fields) {
        fields.Required("size", size);
        fields.Required("length", length);
        fields.Required("sound", sound);
        fields("background", background);
        fields("brightness", brightness);
        fields("still", still);
        fields("cels", cels);
        fields.Expect(size.x > 0 && size.y > 0 && size.x % 2 == 0 && size.y % 2 == 0, "size", "even sides");
        // Taken after the cels are read, since their pixels are mixed in below: redrawing an SVG
        // then changes the hash even if the film's own data stays the same.
        hash = fields.data().Hash();
        for (const Cel& cel : cels) {
            const std::span bytes = std::as_bytes(std::span(cel.image.pixels));
            hash = Combine(
                {hash, std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()})});
        }
    }

    Image PictureAt(float time) const {
        Image frame(size.x, size.y, background);
        // Later cels cover earlier ones.
        for (const Cel& cel : cels) cel.Draw(frame, time);
        // Brightness only darkens; at 1 or more the frame is left as it is.
        if (const float light = brightness.At(time); light < 1) {
            for (Pixel& pixel : frame.pixels) pixel = Pixel(Vec3(pixel) * light, 255);
        }
        return frame;
    }

    IVec2 size{0};
    float length = 0;
    SoundName sound;
    Color background = Color::black;
    Animated brightness{1};
    /// The moment that is also saved as a picture.
    std::optional<float> still;
    std::vector<Cel> cels;
    std::uint64_t hash = 0;
};

}  // namespace

void AddVideoJobs(Jobs& jobs) {
    const std::uint64_t sources =
        Combine({HashSources({"tools/bake/video/video_jobs.cpp", "tools/bake/video/mp4_writer.cpp"}),
                 Sound::HashSynthesiser()});
    for (const std::string& name : Resources::Names(Film::folder)) {
        const auto film = Resources::Load<const Film>(name);
        const Sound::Recipe sound = Sound::Recipe::Of(*Resources::Load<const SoundGroup>(film->sound.text()));
        // The film and the recipe are captured by value, because the function outlives this round
        // of the loop.
        const auto make = [film, sound](const std::filesystem::path& path) {
            // 2.5 seconds make 75 frames, and frame 45 shows the moment 1.5.
            const int frames = static_cast<int>(std::lround(film->length * Film::framesPerSecond));
            const auto picture = [&](int frame) { return film->PictureAt(float(frame) / Film::framesPerSecond); };
            WriteMp4(path, film->size, Film::framesPerSecond, frames, picture, sound.Render());
        };
        jobs.push_back({"videos/" + name + ".mp4", Combine({sources, film->hash, sound.hash}), make});
        if (!film->still) continue;
        const auto makeStill = [film](const std::filesystem::path& path) {
            if (!film->PictureAt(*film->still).SavePng(path)) throw std::runtime_error("cannot write the file");
        };
        // The sound is left out of this hash, as the still does not depend on it.
        jobs.push_back({"videos/" + name + ".png", Combine({sources, film->hash}), makeStill});
    }
}

}  // namespace Bake
