/*
 * Makes the raw signals that layers and notes are built from. RenderSource picks the generator for
 * a layer's source and, if the layer has a body, sends the result through that body's resonances.
 * RenderNote adds up the partials of an instrument instead. Random draws come from the caller's
 * stream in a fixed order, so the same stream gives the same signal, and adding or moving a draw
 * changes what follows it.
 */
#include "bake/sound/sources.h"

#include <complex>

namespace Bake::Sound {
namespace {

/// Slow things (pitches, formants) are worked out once for this many samples.
constexpr std::size_t block = 32;

float Position(std::size_t i, std::size_t size) {
    return static_cast<float>(i) / static_cast<float>(size);
}

// A factor that swings around 1: {6, 0.01} goes between 0.99 and 1.01 six times a second, and {0,
// 0} stays at 1. It serves for pitch and, in Voice, for loudness.
float Wobble(Vec2 hertzAndShare, std::size_t i) {
    return 1 + hertzAndShare.y * std::sin(tau * hertzAndShare.x * static_cast<float>(i) / rate);
}

/// Goes round at a layer's pitch; roughness makes each turn a little longer or shorter.
class Cycle {
public:
    // Keeps references, so the layer and the stream have to outlive it.
    Cycle(const Layer& layer, RandomStream& random) : layer_(layer), random_(random) {}

    void Tune(float hertz, std::size_t i) { hertz_ = hertz * Wobble(layer_.vibrato, i); }

    /// True when a new turn begins.
    bool Advance() {
        // The phase is a double because it is added to at each sample, and rounding errors would
        // build up over a long signal.
        phase_ += step();
        if (phase_ < 1) return false;
        phase_ -= std::floor(phase_);
        // Drawn once a turn, so the pitch holds steady within it. A roughness of 0.1 makes turns
        // run at 0.9 to 1.1 times their speed.
        unevenness_ = 1 + random_.Range(-layer_.rough, layer_.rough);
        return true;
    }

    float phase() const { return static_cast<float>(phase_); }

    /// With its edge rounded, or it would alias.
    float Saw(float offset = 0) const {
        const float t = glm::fract(phase() + offset);
        // Counted in samples, so the rounding touches just the sample on either side of the jump.
        // Right before it the value 1 loses almost 1, right after it -1 gains almost 1, and both
        // come out near 0.
        const float fromEdge = std::min(t, 1 - t) / step();
        const float rounding = fromEdge < 1 ? (1 - fromEdge) * (1 - fromEdge) : 0;
        return 2 * t - 1 + (t < 0.5f ? rounding : -rounding);
    }

private:
    // The share of a turn that one sample covers.
    float step() const { return hertz_ * unevenness_ / rate; }

    const Layer& layer_;
    RandomStream& random_;
    double phase_ = 0;
    float hertz_ = 1;
    float unevenness_ = 1;
};

// Three followers chase the same white noise at different speeds, and the slower one is, the less
// treble it keeps. Slow alone is brown; pink is a weighted sum of them all. Each sample takes one
// draw whatever the color.
Signal Noise(NoiseColor color, std::size_t size, RandomStream& random) {
    Signal signal(size);
    float slow = 0, middle = 0, fast = 0;
    for (float& sample : signal) {
        const float white = random.Range(-1.0f, 1.0f);
        slow += 0.006f * (white - slow);
        middle += 0.05f * (white - middle);
        fast += 0.4f * (white - fast);
        const float pink = 8 * slow + 2.8f * middle + fast + 0.3f * white;
        sample = color == NoiseColor::white ? white : color == NoiseColor::pink ? pink : slow;
    }
    return signal;
}

Signal Tone(const Layer& layer, std::size_t size, float tuning, RandomStream& random) {
    Signal signal(size);
    Cycle cycle(layer, random);
    // Advances after the sample is written, so a tone starts at phase 0.
    for (std::size_t i = 0; i < size; ++i, cycle.Advance()) {
        if (i % block == 0) cycle.Tune(tuning * layer.tone.Hertz(Position(i, size)), i);
        switch (layer.wave) {
            case Waveform::sine: signal[i] = std::sin(tau * cycle.phase()); break;
            case Waveform::triangle: signal[i] = 4 * std::abs(cycle.phase() - 0.5f) - 1; break;
            case Waveform::saw: signal[i] = cycle.Saw(); break;
            // Two saws half a turn apart leave a square with both edges rounded: at phase 0.25 it
            // is -0.5 - 0.5 = -1, at 0.75 it is 1.
            case Waveform::square: signal[i] = cycle.Saw() - cycle.Saw(0.5f); break;
        }
    }
    return signal;
}

/// The sticking and slipping of a hinge, the teeth of a ratchet, the firing of an engine.
Signal Pulses(const Layer& layer, std::size_t size, float tuning, RandomStream& random) {
    Signal signal(size);
    Cycle cycle(layer, random);
    for (std::size_t i = 0; i < size; ++i) {
        if (i % block == 0) cycle.Tune(tuning * layer.pulses.Hertz(Position(i, size)), i);
        // The first pulse comes after a whole turn, not at sample 0. With a roughness of 0.1
        // pulses are 0.7 to 1 high; from a third upwards they can be anything from 0 to 1.
        if (cycle.Advance()) signal[i] = 1 - random.Range(0.0f, std::min(1.0f, 3 * layer.rough));
    }
    return signal;
}

/// Clicks at random, most of them faint: gravel, paper, splinters.
Signal Grains(const Layer& layer, std::size_t size, RandomStream& random) {
    Signal signal(size);
    for (std::size_t i = 0; i < size;) {
        const float height = random.Range(-1.0f, 1.0f);
        // The cube keeps the sign and makes middling draws faint: 0.5 becomes 0.125.
        signal[i] = height * height * height;
        // Waits as random events do, 1 / hertz seconds on average. The added 1 makes sure that the
        // loop moves on even when the wait rounds to nothing.
        i += 1 + Samples(-std::log(1 - random.Value()) / layer.grains.Hertz(Position(i, size)));
    }
    return signal;
}

/// A contact of so many milliseconds: the longer, the duller.
Signal Strike(const Layer& layer, std::size_t size, RandomStream& random) {
    Signal signal(size);
    // The 2 extra samples let even the shortest contact sound: with just two, the half sine is 0
    // and then 1.
    const std::size_t contact = std::min(Samples(layer.strike / 1000) + 2, size);
    for (std::size_t i = 0; i < contact; ++i) {
        signal[i] = std::sin(tau / 2 * Position(i, contact)) * random.Range(0.3f, 1.0f);
    }
    return signal;
}

// A first formant of 0 marks a letter without any. Voice packs the four levels into a Vec4 in this
// order.
struct Phoneme {
    char letter;
    Vec3 formants;
    float voiced;
    float breathed = 0;
    float hissed = 0;
    float trilled = 0;
};

// Those without formants take their neighbour's.
constexpr Phoneme phonemes[] = {
    {'a', {720, 1150, 2500}, 1},
    {'e', {520, 1750, 2450}, 1},
    {'i', {310, 2150, 2900}, 0.9f},
    {'o', {490, 840, 2450}, 1},
    {'u', {330, 760, 2300}, 0.9f},
    {'y', {540, 1350, 2400}, 1},
    {'m', {230, 1000, 2200}, 0.55f},
    {'n', {240, 1500, 2500}, 0.55f},
    {'b', {190, 750, 2200}, 0.12f},
    {'d', {190, 1650, 2600}, 0.12f, 0, 0.05f},
    {'g', {200, 1800, 2100}, 0.12f},
    {'r', {430, 1150, 1650}, 0.9f, 0.15f, 0, 0.85f},
    {'h', Vec3(0), 0, 0.8f},
    {'s', Vec3(0), 0, 0, 0.5f},
    {'f', Vec3(0), 0, 0.2f, 0.12f},
    {'-', Vec3(0), 0},
    {' ', Vec3(0), 0},
};

// Capitals find their small letter. Null means that the letter cannot be said, which CanSay uses
// as its test.
const Phoneme* FindPhoneme(char letter) {
    const auto* found = std::ranges::find(phonemes, std::tolower(letter), &Phoneme::letter);
    return found == std::end(phonemes) ? nullptr : found;
}

std::vector<Phoneme> Spell(const std::string& letters) {
    std::vector<Phoneme> word;
    for (const char letter : letters) word.push_back(*FindPhoneme(letter));
    Vec3 formants = FindPhoneme('y')->formants;
    // Leaves the last formants in the word, or those of 'y' if it has none, for the letters at its
    // end. Going backwards then gives the others what follows them: in "has-" the 'h' takes those
    // of 'a' from its right, and 's' and '-' from their left.
    for (const Phoneme& phoneme : word) formants = phoneme.formants.x > 0 ? phoneme.formants : formants;
    for (auto phoneme = word.rbegin(); phoneme != word.rend(); ++phoneme) {
        if (phoneme->formants.x == 0) phoneme->formants = formants;
        formants = phoneme->formants;
    }
    return word;
}

/// A buzz and a breath through the resonances of a throat. Each letter gets the same time; a capital is stressed.
Signal Voice(const Layer& layer, std::size_t size, float tuning, RandomStream& random) {
    // Shares of the remaining way. The mouth and the stress move once a block, the lungs at each
    // sample: the mouth takes about 33 blocks or 1070 samples to get most of the way, the lungs
    // about 330 samples.
    constexpr float mouthSpeed = 0.03f, lungSpeed = 0.003f, stressSpeed = 0.012f, trillHertz = 27;
    constexpr std::array<float, 4> bandwidths{90, 110, 170, 260};
    const std::vector<Phoneme> word = Spell(layer.say);
    Signal signal(size);
    Cycle cycle(layer, random);
    std::array<Resonator, 4> throat;
    Vec3 formants = word[0].formants;
    Vec4 levels(0);
    float stress = 0, push = 1, lastNoise = 0;

    for (std::size_t i = 0; i < size; ++i) {
        // Multiplied before dividing, so the index stays below the size of the word. It also fits
        // layer.say, as Spell makes one phoneme for each letter.
        const std::size_t letter = i * word.size() / size;
        const Phoneme& now = word[letter];
        levels += lungSpeed * (Vec4(now.voiced, now.breathed, now.hissed, now.trilled) - levels);
        if (i % block == 0) {
            formants += mouthSpeed * (now.formants - formants);
            stress += stressSpeed * ((std::isupper(layer.say[letter]) ? 1.0f : 0.0f) - stress);
            // A larger size lowers all the resonances, as a longer throat would.
            const Vec4 centres = Vec4(formants, 3400) / layer.size;
            for (int f = 0; f < 4; ++f) throat[f].Tune(centres[f], std::exp(-tau / 2 * bandwidths[f] / rate));
            // The pitch sags as the breath runs out, which is much of what makes a laugh.
            const float effort = 0.88f + 0.12f * levels.x + 0.22f * stress;
            cycle.Tune(tuning * effort * layer.voice.Hertz(Position(i, size)), i);
        }
        if (cycle.Advance()) push = 1 - random.Range(0.0f, std::min(1.0f, 6 * layer.rough));

        const float noise = random.Range(-1.0f, 1.0f);
        const float buzz = levels.x * push * Wobble({trillHertz, levels.w}, i) * (1 + 0.4f * stress);
        // The breath noise grows within each turn and is scaled by the buzz, so it falls silent
        // with the voice. The noise of 'h' has its own level and needs no buzz.
        float sample = buzz * (cycle.Saw() + 2 * layer.breath * noise * cycle.phase()) + 0.5f * levels.y * noise;
        // One resonator feeds the next, unlike the modes in Resonate, which each get the input and
        // are summed.
        for (Resonator& formant : throat) sample = formant(sample * formant.steadyGain());
        // The difference between neighbouring noise samples is mostly treble. It is added after
        // the throat, so the formants do not colour a hiss.
        signal[i] = sample + 0.5f * levels.z * (noise - std::exchange(lastNoise, noise));
    }
    return signal;
}

// Plays the first channel of a random variation at a changing speed, blending neighbouring
// samples. At speed 2 it sounds an octave higher and is over in half the time. A loop wraps round
// to its start; anything else stops before its last sample and leaves silence.
Signal Replay(const Layer& layer, std::size_t size, float tuning, RandomStream& random) {
    const Signal used = layer.use->Mix(random.Range(0, 1000)).front();
    Signal signal(size);
    double at = 0;
    for (std::size_t i = 0; i < size && (layer.use->loop || at + 1 < used.size()); ++i) {
        const auto whole = static_cast<std::size_t>(at);
        signal[i] =
            glm::mix(used[whole % used.size()], used[(whole + 1) % used.size()], static_cast<float>(at - whole));
        at += tuning * layer.speed.Hertz(Position(i, size));
    }
    return signal;
}

struct Modes {
    std::vector<float> ratios;
    float damping;
};

// The ratios have to rise, because Resonate stops at the first one that is too high. Close pairs
// beat against each other: 1 and 1.012 at 400 Hz differ by 4.8 beats a second.
Modes ModesOf(Body body) {
    switch (body) {
        case Body::wood: return {{1, 1.58f, 2.31f, 2.97f, 3.9f, 5.1f, 6.7f, 8.9f, 11.6f, 15.2f}, 0.6f};
        case Body::hollow: return {{1, 1.35f, 1.92f, 2.63f, 3.31f, 4.4f, 6.1f}, 0.5f};
        case Body::stone: return {{1, 1.21f, 1.66f, 2.04f, 2.71f, 3.2f, 4.15f, 5.3f}, 0.2f};
        case Body::metal:
            return {{1, 1.47f, 2.09f, 2.56f, 3.14f, 3.97f, 4.72f, 5.9f, 7.3f, 8.6f, 10.4f, 12.9f, 15.7f, 19.3f}, 0.35f};
        case Body::bar: return {{1, 1.012f, 2.756f, 2.79f, 5.404f, 8.933f, 13.34f}, 0.45f};
        case Body::glass: return {{1, 1.53f, 2.32f, 3.11f, 4.25f}, 0.3f};
        case Body::bell: return {{1, 1.004f, 2, 2.4f, 3.01f, 4.1f, 5.43f}, 0.7f};
    }
    return {};
}

Signal Resonate(const Signal& input, const Layer& layer, float tuning, RandomStream& random) {
    const Modes modes = ModesOf(*layer.body);
    Signal signal(input.size());
    for (const float ratio : modes.ratios) {
        const float hertz = layer.pitch * tuning * ratio;
        if (hertz > 0.4f * rate) break;
        Resonator mode;
        // Higher modes die sooner: with wood's damping of 0.6, a ratio of 8.9 rings about 3.7
        // times shorter than the first.
        mode.Tune(hertz, DecayStep(layer.ring / std::pow(ratio, modes.damping)));
        // Where a thing is hit decides which of its modes speak.
        const float gain = mode.strikeGain() * random.Range(0.4f, 1.0f) / std::pow(ratio, 0.3f);
        for (std::size_t i = 0; i < signal.size(); ++i) signal[i] += mode(gain * input[i]);
    }
    return signal;
}

// Turns a point round the origin and takes its height as the sine, which costs one multiplication
// a sample instead of a call to sin. The turn also shrinks the point, so the decay comes with it.
// Vibrato changes the turn every 64 samples but leaves the point where it is, so there is no
// click.
void AddPartial(Signal& signal, float hertz, float level, float decayStep, Vec2 vibrato, float phase) {
    constexpr float inaudible = 1e-4f;
    std::complex<float> point = std::polar(level, phase);
    for (std::size_t start = 0; start < signal.size() && std::abs(point) > inaudible; start += 2 * block) {
        const std::complex<float> turn = std::polar(decayStep, tau * hertz * Wobble(vibrato, start) / rate);
        for (std::size_t i = start; i < std::min(start + 2 * block, signal.size()); ++i) {
            signal[i] += point.imag();
            point *= turn;
        }
    }
}

}  // namespace

// Strike comes last because a plain number does not tell whether it was given. A layer with play
// or reverb would end up there too, so it must not be passed in.
Signal RenderSource(const Layer& layer, std::size_t size, float tuning, RandomStream& random) {
    const Signal source = layer.noise    ? Noise(*layer.noise, size, random)
                          : layer.tone   ? Tone(layer, size, tuning, random)
                          : layer.pulses ? Pulses(layer, size, tuning, random)
                          : layer.grains ? Grains(layer, size, random)
                          : layer.voice  ? Voice(layer, size, tuning, random)
                          : layer.use    ? Replay(layer, size, tuning, random)
                                         : Strike(layer, size, random);
    return layer.body ? Resonate(source, layer, tuning, random) : source;
}

Signal RenderNote(const Instrument& instrument, float hertz, float seconds, RandomStream& random) {
    Signal signal(Samples(seconds + instrument.release));
    for (std::size_t p = 0; p < instrument.partials.size(); ++p) {
        const float ratio = instrument.ratios[p];
        // Skips instead of stopping, since an instrument's ratios may come in any order.
        if (hertz * ratio > 0.4f * rate) continue;
        const float decay =
            instrument.decay > 0 ? DecayStep(instrument.decay / std::pow(ratio, instrument.damping)) : 1;
        const float level = instrument.partials[p];
        AddPartial(signal, hertz * ratio, level, decay, instrument.vibrato, 0);
        if (instrument.chorus == 0) continue;
        // A chorus of 0.01 puts the second copy of a 440 Hz partial at 442.6 to 444.4 Hz. Its
        // random phase and slower vibrato keep the two from moving as one.
        const float detuned = hertz * ratio * (1 + instrument.chorus * random.Range(0.6f, 1.0f));
        AddPartial(signal, detuned, 0.6f * level, decay, instrument.vibrato * 0.83f, random.Range(0.0f, tau));
    }
    if (instrument.breath > 0) {
        Signal air = Noise(NoiseColor::white, signal.size(), random);
        Filter(air, Pass::Band, {{2 * hertz}}, 3);
        for (std::size_t i = 0; i < signal.size(); ++i) signal[i] += instrument.breath * air[i];
    }
    // Comes last, so that the partials and the breath fade together. The release was added to the
    // size above, so the fade does not eat into the held part.
    FadeEnds(signal, instrument.attack, instrument.release);
    return signal;
}

bool CanSay(std::string_view letters) {
    return !letters.empty() && std::ranges::all_of(letters, FindPhoneme);
}

}  // namespace Bake::Sound
