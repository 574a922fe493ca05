#pragma once

#include <memory>
#include <optional>

#include "bake/sound/dsp.h"
#include "engine/audio/sound_group.h"

namespace Bake::Sound {

NAMED_ENUM(NoiseColor, white, pink, brown);
NAMED_ENUM(Waveform, sine, triangle, saw, square);
NAMED_ENUM(Body, wood, hollow, stone, metal, bar, glass, bell);

/// A sum of partials, from content/instruments.
struct Instrument {
    static constexpr ResourceFolder folder{"instruments", ResourceFolder::Library};

    void Describe(Fields& fields);

    std::vector<float> partials;
    /// Of the partials to the note; 1, 2, 3 and so on when left out.
    std::vector<float> ratios;
    float attack = 0.003f;
    /// 0 holds the note.
    float decay = 0;
    /// How much sooner the high partials die: 1 in proportion to their pitch.
    float damping = 0.7f;
    float release = 0.1f;
    Vec2 vibrato{0};
    /// Doubles each note, out of tune by this share.
    float chorus = 0;
    float breath = 0;
    std::uint64_t hash = 0;
};

/// Steps with blanks between them: "C4", a chord "C4+Eb4", a hit "x" or a soft one "o", "-" to hold, "." to rest.
/// "|" ends a bar, and all bars have to be equally long.
struct Score {
    struct Note {
        int step = 0;
        int steps = 1;
        float hertz = 0;
        float gain = 1;
    };

    std::vector<Note> notes;
    int steps = 0;
};

void ReadField(const Data& data, Score& score, Loading&);

struct Recipe;

/// One step of a recipe: a source, what shapes it, and when it is heard. docs/sound.md explains the fields.
struct Layer {
    void Describe(Fields& fields);

    std::optional<NoiseColor> noise;
    Sweep tone, pulses, grains, voice;
    float strike = 0;
    Asset<const Instrument> play;
    std::shared_ptr<const Recipe> use;
    float reverb = 0;

    Waveform wave = Waveform::sine;
    Vec2 vibrato{0};
    float rough = 0;
    std::string say;
    float size = 1;
    float breath = 0.05f;
    Sweep speed{{1}};

    std::optional<Body> body;
    float pitch = 400;
    float ring = 0.3f;
    float drive = 0;
    Sweep lowpass, highpass, band;
    float q = 2;

    float attack = 0.001f;
    float decay = 0;
    float release = 0.02f;
    Sweep shape;
    Vec2 tremolo{0};
    float gain = 1;
    std::optional<float> pan;

    Sweep at{{0}};
    float length = 0;
    int count = 1;
    float every = 0;
    float scatter = 0;
    float fade = 1;
    float vary = 0.04f;
    Score notes;
    float step = 1;
    int transpose = 0;
    int take = 0;
};

/// All that is needed to make a sound or a piece of music, away from the runtime.
struct Recipe {
    static Recipe Of(const SoundGroup& group);
    static Recipe Of(const Playlist& playlist);

    /// All sounds come out equally loud; their groups' volumes set them against each other.
    Wave Render(int variation = 0) const;
    /// One channel, or two if a layer is panned.
    std::vector<Signal> Mix(int variation) const;

    std::vector<Layer> layers;
    float length = 0;
    /// The seconds that `at`, `step` and `every` count in: 1, or a beat.
    float unit = 1;
    bool loop = false;
    std::uint64_t seed = 0;
    std::uint64_t hash = 0;
};

/// Changes with the code that renders recipes.
std::uint64_t HashSynthesiser();

}  // namespace Bake::Sound
