/*
 * Turns content data into recipes that can be hashed and rendered. Describe reads and checks an
 * instrument or a layer, and ReadField turns the text of a score into timed notes. Both Recipe::Of
 * overloads go through Compose, which reads the layers, sets the seed and builds the hash that the
 * bake jobs carry.
 */
#include "bake/sound/recipe.h"

#include "bake/jobs.h"
#include "bake/sound/sources.h"

namespace Bake::Sound {
namespace {

// A throat runs out of breath; it is not switched off.
constexpr float voiceRelease = 0.16f;

float ReadPitch(const std::string& name, const Data& where) {
    constexpr std::string_view scale = "C D EF G A B";
    const std::size_t letter = name.empty() ? scale.npos : scale.find(name[0]);
    const bool altered = name.size() == 3 && (name[1] == '#' || name[1] == 'b');
    // An empty name stops at the first test, before back() would read from it.
    if (letter == scale.npos || name.size() != (altered ? 3u : 2u) || !std::isdigit(name.back())) {
        where.Fail("expected a note such as C4, F#3 or Bb2, not '" + name + "'");
    }
    const int alteration = !altered ? 0 : name[1] == '#' ? 1 : -1;
    const int fromA4 = static_cast<int>(letter) + alteration - 9 + 12 * (name.back() - '4');
    return 440 * std::exp2(static_cast<float>(fromA4) / 12);
}

void AddStep(Score& score, const std::string& token, const Data& where) {
    constexpr float softHit = 0.5f;
    if (token == "-") {
        // Lengthens the notes that end right here, so a held chord grows as a whole. In "C4 . -"
        // the note ends at step 1 and the hold comes at step 2, so nothing grows.
        for (Score::Note& note : score.notes) note.steps += note.step + note.steps == score.steps;
    } else if (token == "x" || token == "o") {
        score.notes.push_back({.step = score.steps, .gain = token == "x" ? 1 : softHit});
    } else if (token != ".") {
        std::istringstream chord(token);
        for (std::string name; std::getline(chord, name, '+');) {
            score.notes.push_back({.step = score.steps, .hertz = ReadPitch(name, where)});
        }
    }
    ++score.steps;
}

Recipe Compose(const Data& layers, const std::string& name, float length, float unit, bool loop) {
    Recipe recipe{Read<std::vector<Layer>>(layers), length, unit, loop, layers.WithText(name).Hash()};
    if (recipe.layers.empty()) layers.Fail("expected '" + name + "' to have a recipe");
    // A layer's data names its instrument or used sound without holding it, so their own hashes
    // are added below. Otherwise an edit to an instrument would leave this hash as it was.
    recipe.hash = Combine({recipe.seed, layers.Hash(), Samples(length), Samples(unit), loop});
    for (const Layer& layer : recipe.layers) {
        recipe.hash = Combine({recipe.hash, layer.play ? layer.play->hash : 0, layer.use ? layer.use->hash : 0});
    }
    return recipe;
}

std::shared_ptr<const Recipe> ReadUsed(const Data& name) {
    const auto group = Resources::Load<const SoundGroup>(name.Text(), name);
    for (const Data& layer : group->recipe.Items()) {
        // Has to come before Recipe::Of, which reads the layers and would end up here again: two
        // sounds using each other would go round forever.
        if (layer.Find("use")) name.Fail("expected a sound that uses no other itself");
    }
    return std::make_shared<Recipe>(Recipe::Of(*group));
}

}  // namespace

void ReadField(const Data& data, Score& score, Loading&) {
    std::istringstream tokens(data.Text());
    int barSteps = 0;
    int bars = 0;
    const auto endBar = [&] {
        // The first bar sets the length for the rest: "C4 D4 | E4 F4" makes barSteps 2 and then
        // expects 4 steps at the end.
        if (++bars == 1) barSteps = score.steps;
        if (score.steps != bars * barSteps) data.Fail(fmt::format("expected bar {} to have {} steps", bars, barSteps));
    };
    for (std::string token; tokens >> token;) {
        if (token == "|") {
            endBar();
        } else {
            AddStep(score, token, data);
        }
    }
    // Closes a last bar that has no "|" of its own. After a trailing "|" the counts agree already.
    if (score.steps != bars * barSteps) endBar();
}

void Instrument::Describe(Fields& fields) {
    fields.Required("partials", partials);
    fields("ratios", ratios);
    fields("attack", attack);
    fields("decay", decay);
    fields("damping", damping);
    fields("release", release);
    fields("vibrato", vibrato);
    fields("chorus", chorus);
    fields("breath", breath);
    // RenderNote looks up ratios by the index of the partial, so the lists must end up equally
    // long.
    fields.Expect(ratios.empty() || ratios.size() == partials.size(), "ratios", "one for each partial");
    while (ratios.size() < partials.size()) ratios.push_back(static_cast<float>(ratios.size() + 1));
    hash = fields.data().Hash();
}

void Layer::Describe(Fields& fields) {
    const auto hertz = [&](std::string_view name, Sweep& sweep) {
        const bool given = fields(name, sweep);
        fields.Expect(std::ranges::all_of(sweep.values, [](float value) { return value > 0; }), name,
                      "positive numbers");
        return given;
    };
    Data used;
    const bool sources[] = {fields("noise", noise),  hertz("tone", tone),   hertz("pulses", pulses),
                            hertz("grains", grains), hertz("voice", voice), fields("strike", strike),
                            fields("play", play),    fields("use", used),   fields("reverb", reverb)};
    if (!used.IsNull()) use = ReadUsed(used);

    fields("wave", wave);
    fields("vibrato", vibrato);
    fields("rough", rough);
    fields("say", say);
    fields("size", size);
    fields("breath", breath);
    hertz("speed", speed);

    fields("body", body);
    fields("pitch", pitch);
    fields("ring", ring);
    fields("drive", drive);
    hertz("lowpass", lowpass);
    hertz("highpass", highpass);
    hertz("band", band);
    fields("q", q);

    fields("attack", attack);
    fields("decay", decay);
    // Needs voice to have been read above; a release given in the data wins.
    if (!fields("release", release) && voice) release = voiceRelease;
    fields("shape", shape);
    fields("tremolo", tremolo);
    fields("gain", gain);
    fields("pan", pan);

    fields("at", at);
    fields("length", length);
    fields("count", count);
    fields("every", every);
    fields("scatter", scatter);
    fields("fade", fade);
    fields("vary", vary);
    fields("notes", notes);
    fields("step", step);
    fields("transpose", transpose);
    fields("take", take);

    if (std::ranges::count(sources, true) != 1) {
        fields.data().Fail("expected one of noise, tone, pulses, grains, voice, strike, play, use and reverb");
    }
    // Spell looks up each letter without a test, and Voice starts from the first one.
    fields.Expect(!voice || CanSay(say), "say", "letters from \"aeiouy mn bdg r h sf -\"");
    fields.Expect(!play || !notes.notes.empty(), "notes", "notes to play");
}

Recipe Recipe::Of(const SoundGroup& group) {
    return Compose(group.recipe, group.resourceName, group.length, 1, group.loop);
}

Recipe Recipe::Of(const Playlist& playlist) {
    // At a tempo of 120 a beat is 0.5 seconds, so 16 beats last 8.
    const float beat = 60 / playlist.tempo;
    return Compose(playlist.recipe, playlist.resourceName, playlist.beats * beat, beat, true);
}

}  // namespace Bake::Sound
