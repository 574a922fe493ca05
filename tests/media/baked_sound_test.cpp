/*
 * Checks the baked sounds as files and the recipes as code. The first test loads each variation
 * and playlist from the baked content and measures length, peak, loudness and the ends or the loop
 * seam. The others parse small recipes in place and look at the mixed signal, the rendered samples
 * or the error text.
 */
#include "bake/sound/recipe.h"
#include "engine/core/content.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using namespace Bake::Sound;

class BakedSound : public Testing::EngineTest {
protected:
    static std::vector<Signal> Channels(const Wave& wave) {
        std::vector<Signal> channels(wave.channels);
        // Samples are interleaved, so with two channels samples 0, 2, 4 go to the first and 1, 3,
        // 5 to the second. Dividing by 32768 brings 16-bit values into -1 to 1.
        for (std::size_t i = 0; i < wave.samples.size(); ++i)
            channels[i % wave.channels].push_back(wave.samples[i] / 32768.0f);
        return channels;
    }

    /// How sharply the wave bends at a sample, going round the ends.
    static float Kink(const Signal& signal, std::size_t at) {
        // This is the second difference: 0, 0.1, 0.2 is straight and gives 0, while 0, 0.1, 0
        // gives 0.2. Adding the size before taking 1 away keeps the unsigned index from wrapping
        // below zero when `at` is 0.
        const auto sample = [&](std::size_t i) { return signal[i % signal.size()]; };
        return std::abs(sample(at + signal.size() - 1) - 2 * sample(at) + sample(at + 1));
    }

    static void ExpectClean(const std::string& file, float length, bool loop) {
        SCOPED_TRACE(file);
        const std::optional<Wave> wave = Wave::Load(Content::Baked(file));
        // A failed assertion leaves only this function, so the caller goes on to the next file.
        ASSERT_TRUE(wave);
        float loudness = 0;
        for (const Signal& signal : Channels(*wave)) {
            EXPECT_NEAR(signal.size() / rate, length, 0.001f);
            EXPECT_LT(Peak(signal), 0.95f);
            loudness = std::max(loudness, Loudness(signal));
            if (loop) {
                float nearby = 0.001f;
                // Starting at 2 leaves out the bends next to the seam, since a click there would
                // raise the very limit it is held against. The floor of 0.001 keeps that limit
                // above zero in a quiet stretch.
                for (std::size_t i = 2; i < Samples(0.15f); ++i) {
                    nearby = std::max({nearby, Kink(signal, i), Kink(signal, signal.size() - 1 - i)});
                }
                EXPECT_LE(Kink(signal, 0), 1.2f * nearby) << "the seam clicks";
            } else {
                EXPECT_LT(std::abs(signal.front()), 0.002f) << "the start clicks";
                EXPECT_LT(Peak(Signal(signal.end() - Samples(0.005f), signal.end())), 0.02f) << "the end is cut off";
            }
        }
        // Within 10 dB of each other.
        EXPECT_GT(loudness, 0.065f);
        // The ratio 0.205 / 0.065 is about 3.15, which is just under 10 dB.
        EXPECT_LT(loudness, 0.205f);
    }

    Recipe Parse(std::string_view layers) {
        return Recipe::Of(Read<SoundGroup>(Data::Parse(fmt::format("{{length: 1, recipe: {}}}", layers))));
    }
};

TEST_F(BakedSound, NothingIsSilentClipsOrClicksAndAllIsAboutEquallyLoud) {
    for (const std::string& name : Resources::Names(SoundGroup::folder)) {
        const auto group = Resources::Load<SoundGroup>(name);
        for (int i = 0; i < group->variations; ++i) ExpectClean(group->FileOf(i), group->length, group->loop);
    }
    for (const std::string& name : Resources::Names(Playlist::folder)) {
        const auto playlist = Resources::Load<Playlist>(name);
        // Beats over beats per minute, times 60, gives seconds: 32 beats at 120 last 16.
        ExpectClean(playlist->File(), playlist->beats * 60 / playlist->tempo, true);
    }
}

TEST_F(BakedSound, NotesSoundAtTheirPitchAndTime) {
    const Signal signal = Parse("[{play: whistle, notes: A4 Bb4 . C#5, step: 0.25}]").Mix(0)[0];
    const auto hertzFrom = [&](float seconds) {
        constexpr float window = 0.125f;
        int crossings = 0;
        Signal part(signal.begin() + Samples(seconds), signal.begin() + Samples(seconds + window));
        Filter(part, Pass::Low, {{700}});
        // A rise through zero happens once in a cycle, so 440 Hz gives about 55 in the window of
        // 0.125 s. One crossing more or less shifts the result by 8 Hz, which stays within the
        // tolerance of 10.
        for (std::size_t i = 1; i < part.size(); ++i) crossings += part[i - 1] < 0 && part[i] >= 0;
        return crossings / window;
    };
    EXPECT_NEAR(hertzFrom(0.1f), 440, 10);
    EXPECT_NEAR(hertzFrom(0.36f), 466, 10);
    // The dot takes up a step too, so the fourth entry sounds from 0.75 s.
    EXPECT_NEAR(hertzFrom(0.8f), 554, 10);
}

TEST_F(BakedSound, VariationsDifferAndRepeat) {
    const Recipe recipe = Parse("[{strike: 1, body: wood}]");
    EXPECT_EQ(recipe.Render(0).samples, recipe.Render(0).samples);
    EXPECT_NE(recipe.Render(0).samples, recipe.Render(1).samples);
}

TEST_F(BakedSound, AMistakeInARecipeIsNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"[{tone: 100, noise: pink}]", "expected one of"},
        {"[{tone: [100, 0]}]", "positive"},
        {"[{voice: 100, say: hello}]", "letters"},
        {"[{play: harp, notes: C4 H4}]", "'H4'"},
        {"[{play: harp, notes: C4 - | D4 - - | E4 -}]", "bar 2"},
        {"[{use: van_start}]", "uses no other"},
    };
    for (const auto& [layers, expected] : cases) {
        EXPECT_THAT([&] { Parse(layers); }, testing::ThrowsMessage<ContentError>(testing::HasSubstr(expected)))
            << layers;
    }
}

}  // namespace
