/*
 * Turns a recipe of layers into finished 16-bit samples. Recipe::Mix renders each layer through a
 * Track of its own, pans it into the channels and lets a reverb layer work on what is there so
 * far; Recipe::Render then sets one gain for all channels, limits the peaks and rounds. A Track
 * places notes, single events or an endless bed along the recipe's length. In a loop, whatever
 * passes the end comes round to the start, and the filters and rooms are run in so that the seam
 * is not heard.
 */
#include "bake/jobs.h"
#include "bake/sound/sources.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Bake::Sound {
namespace {

constexpr float targetLoudness = 0.2f;
constexpr float knee = 0.6f;
constexpr float ceiling = 0.92f;
// A click is all peak: it may be pushed this far into the limiter, and stays quieter than the rest beyond that.
constexpr float highestPeak = 1.7f;
constexpr float seamSeconds = 0.25f;

/// Dying resonances end in numbers so small that the processor takes a hundred times as long over them.
void FlushTinyNumbers() {
#if defined(__SSE__)
    // This mode belongs to the calling thread, so Mix sets it on each call, whichever worker it
    // runs on.
    _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
#endif
}

void Scale(Signal& signal, float gain) {
    for (float& sample : signal) sample *= gain;
}

/// Makes one layer's part of a recipe, as long as the whole.
class Track {
public:
    Track(const Recipe& recipe, const Layer& layer, std::uint64_t seed)
        : recipe_(recipe), layer_(layer), random_(seed), signal_(Samples(recipe.length)) {}

    // Moves the finished signal out, so a track can be rendered only once.
    Signal Render() && {
        // Without a spacing of its own, a phrase repeats as soon as its steps are over.
        const float every = layer_.every > 0 ? layer_.every : static_cast<float>(layer_.notes.steps) * layer_.step;
        for (const float at : layer_.at.values) {
            float gain = 1;
            // With a fade of 0.5 the third repeat has a gain of 0.25.
            for (int repeat = 0; repeat < layer_.count; ++repeat, gain *= layer_.fade) {
                AddPhrase((at + static_cast<float>(repeat) * every) * recipe_.unit, gain);
            }
        }
        // So that `gain` compares layers by how loud they are, whatever they are made of.
        if (const float loudness = Loudness(signal_); loudness > 0) Scale(signal_, layer_.gain / loudness);
        return std::move(signal_);
    }

private:
    void AddPhrase(float start, float gain) {
        if (layer_.notes.notes.empty()) return Add(Event(), start, gain);
        const float step = layer_.step * recipe_.unit;
        for (const Score::Note& note : layer_.notes.notes) {
            const float touch = note.gain * random_.Range(0.85f, 1.0f);
            Add(layer_.play ? Note(note, step) : Event(), start + static_cast<float>(note.step) * step, gain * touch);
        }
    }

    const Signal& Note(const Score::Note& note, float step) {
        // Rendered once for each pitch and length and then reused, so repeats of a note differ
        // only in their touch. A reference into a map stays valid when other notes are added.
        Signal& signal = notes_[{note.hertz, note.steps}];
        if (signal.empty()) {
            const float hertz = note.hertz * std::exp2(static_cast<float>(layer_.transpose) / 12);
            signal = RenderNote(*layer_.play, hertz, static_cast<float>(note.steps) * step, random_);
            Color(signal, 1);
        }
        return signal;
    }

    Signal Event() {
        // The first rule that applies gives the length in seconds: an attack of 0.01 and a decay
        // of 0.5 make 0.51. Zero means that the layer has no end of its own; it then fills a loop
        // as a bed, or lasts from its first start to the recipe's end.
        const float natural = layer_.length > 0                 ? layer_.length
                              : layer_.decay > 0                ? layer_.attack + layer_.decay
                              : layer_.strike > 0               ? layer_.ring
                              : layer_.use && !layer_.use->loop ? layer_.use->length / layer_.speed.Hertz(0)
                                                                : 0;
        if (natural == 0 && recipe_.loop) return Bed();

        const float tuning = 1 + random_.Range(-layer_.vary, layer_.vary);
        const float seconds = natural > 0 ? natural : recipe_.length - layer_.at.values[0] * recipe_.unit;
        Signal signal = RenderSource(layer_, Samples(std::max(seconds, 0.0f)), tuning, random_);
        Color(signal, tuning);
        Shape(signal, signal.size());
        // A struck sound gets no fade in, which would blunt its blow. The fade out takes at most
        // half of the sound.
        FadeEnds(signal, layer_.strike > 0 ? 0 : layer_.attack, std::min(layer_.release, seconds / 2));
        return signal;
    }

    /// A layer that lasts all through a loop: it runs on past the end, to be blended with its own beginning.
    Signal Bed() {
        const std::size_t seam = std::min(Samples(seamSeconds), signal_.size());
        // The extra samples are what would have followed the loop's end. Add wraps them onto the
        // start, where they fade out under the beginning as it fades in.
        Signal signal = RenderSource(layer_, signal_.size() + seam, 1, random_);
        Color(signal, 1);
        // The span is the loop without the seam, so the shape begins anew for the part that runs
        // over and matches the start it is blended with.
        Shape(signal, signal_.size());
        // Waves in step add up by their heights, and noises by their power.
        const bool inStep = (layer_.tone || layer_.pulses || layer_.use) && layer_.rough == 0;
        for (std::size_t i = 0; i < seam; ++i) {
            const float angle = tau / 4 * static_cast<float>(i) / static_cast<float>(seam);
            const Vec2 blend(std::sin(angle), std::cos(angle));
            // Halfway through the seam, waves in step get 0.5 and 0.5, which add up to 1; noises
            // get 0.707 each, whose squares add up to 1.
            signal[i] *= inStep ? blend.x * blend.x : blend.x;
            signal[signal_.size() + i] *= inStep ? blend.y * blend.y : blend.y;
        }
        return signal;
    }

    void Color(Signal& signal, float tuning) const {
        if (layer_.band) {
            // A copy, tuned along with the event, so that a varied pitch takes its band with it.
            Sweep band = layer_.band;
            Scale(band.values, tuning);
            Filter(signal, Pass::Band, band, layer_.q);
        }
        // Measured against the peak, so the same drive distorts a quiet source as much as a loud
        // one. Silence is skipped.
        if (const float peak = layer_.drive > 0 ? Peak(signal) : 0; peak > 0) {
            for (float& sample : signal) sample = std::tanh(layer_.drive * sample / peak);
        }
        if (layer_.lowpass) Filter(signal, Pass::Low, layer_.lowpass);
        if (layer_.highpass) Filter(signal, Pass::High, layer_.highpass);
    }

    void Shape(Signal& signal, std::size_t span) const {
        const float decayStep = layer_.decay > 0 ? DecayStep(layer_.decay) : 1;
        const std::size_t attack = Samples(layer_.attack);
        const auto [tremoloHertz, depth] = std::pair(layer_.tremolo.x, layer_.tremolo.y);
        float level = 1;
        for (std::size_t i = 0; i < signal.size(); ++i) {
            // The level holds through the attack and only then begins to fall.
            if (i > attack) level *= decayStep;
            signal[i] *= level;
            if (layer_.shape) signal[i] *= layer_.shape.Level(static_cast<float>(i % span) / static_cast<float>(span));
            // Swings between 1 - depth and 1, starting at its lowest.
            if (depth > 0)
                signal[i] *= 1 - depth * (1 + std::cos(tau * tremoloHertz * static_cast<float>(i) / rate)) / 2;
        }
    }

    void Add(const Signal& sound, float seconds, float gain) {
        // Scatter only ever delays a sound, by up to that many seconds.
        std::size_t at = Samples(seconds + random_.Range(0.0f, layer_.scatter));
        if (layer_.scatter > 0) gain *= random_.Range(0.5f, 1.0f);
        for (const float sample : sound) {
            // A loop carries the rest on from its start, as often as needed; any other recipe cuts
            // it off.
            if (at >= signal_.size()) {
                if (!recipe_.loop) return;
                at %= signal_.size();
            }
            signal_[at++] += gain * sample;
        }
    }

    const Recipe& recipe_;
    const Layer& layer_;
    // Each draw moves the stream on, so adding or reordering draws changes whatever the layer
    // draws after them.
    RandomStream random_;
    Signal signal_;
    std::map<std::pair<float, int>, Signal> notes_;
};

void RemoveRumble(Signal& signal, bool loop) {
    // A loop's end is played in first, so that the filter is in the same state on both sides of the seam.
    const auto lead = static_cast<std::ptrdiff_t>(loop ? std::min(Samples(seamSeconds), signal.size()) : 0);
    // A copy, because a vector must not be given a range of its own elements to insert.
    const Signal end(signal.end() - lead, signal.end());
    signal.insert(signal.begin(), end.begin(), end.end());
    Filter(signal, Pass::High, {{28}});
    signal.erase(signal.begin(), signal.begin() + lead);
}

float Limit(float sample) {
    const float over = std::abs(sample) - knee;
    // The curve leaves the knee at the same slope, so there is no corner, and nears the ceiling
    // without passing it: 0.5 stays 0.5, 1.0 becomes about 0.87 and 1.7 about 0.92.
    return over <= 0 ? sample : std::copysign(knee + (ceiling - knee) * std::tanh(over / (ceiling - knee)), sample);
}

}  // namespace

std::vector<Signal> Recipe::Mix(int variation) const {
    FlushTinyNumbers();
    const bool stereo = std::ranges::any_of(layers, [](const Layer& layer) { return layer.pan.has_value(); });
    std::vector<Signal> channels(stereo ? 2 : 1, Signal(Samples(length)));
    int takes = 1;
    for (const Layer& layer : layers) takes = std::max(takes, layer.take);

    for (std::size_t index = 0; index < layers.size(); ++index) {
        const Layer& layer = layers[index];
        // Layers with take 0 are in every variation and the others take turns: with three takes,
        // variation 4 plays take 2.
        if (layer.take > 0 && layer.take != variation % takes + 1) continue;
        if (layer.reverb > 0) {
            // Only the layers before this one get the echo; those after it stay dry. The decay is
            // the room's time here, or one second if none is given.
            Reverberate(channels, layer.reverb, layer.decay > 0 ? layer.decay : 1, loop);
            continue;
        }
        // The index is part of the seed, so two equal layers still differ. Moving a layer within
        // the recipe changes its random details.
        const Signal track = Track(*this, layer, Combine({seed, index, std::uint64_t(variation)})).Render();
        // Pans from -1 to 1 become angles from 0 to a quarter turn. The middle gives each side
        // 0.707, so the power stays the same wherever a layer sits.
        const float angle = (1 + layer.pan.value_or(0)) * tau / 8;
        const Vec2 gains = stereo ? Vec2(std::cos(angle), std::sin(angle)) : Vec2(1);
        for (std::size_t side = 0; side < channels.size(); ++side) {
            for (std::size_t i = 0; i < track.size(); ++i) channels[side][i] += gains[side] * track[i];
        }
    }

    for (Signal& channel : channels) {
        RemoveRumble(channel, loop);
        // A loop gets no fades, which would leave a dip at its seam. The fade out is a sixth of
        // the length, up to 0.3 seconds.
        if (!loop) FadeEnds(channel, 0.0005f, std::min(length / 6, 0.3f));
    }
    return channels;
}

Wave Recipe::Render(int variation) const {
    const std::vector<Signal> channels = Mix(variation);
    float gain = std::numeric_limits<float>::infinity();
    for (const Signal& channel : channels) {
        // The smallest limit of all channels wins, which keeps the balance between the sides. A
        // loudness of 0.05 would allow a gain of 4, but a peak of 0.9 allows only 1.89. A silent
        // channel sets no limit, and if all are silent the gain stays infinite.
        gain = std::min({gain, targetLoudness / Loudness(channel), highestPeak / Peak(channel)});
    }
    if (!std::isfinite(gain)) throw std::runtime_error("the recipe makes no sound");

    Wave wave{static_cast<int>(channels.size())};
    for (std::size_t i = 0; i < channels[0].size(); ++i) {
        for (const Signal& channel : channels) {
            // The limiter's ceiling keeps the product within 16 bits. Samples of the channels
            // alternate, left before right.
            wave.samples.push_back(static_cast<std::int16_t>(std::lround(Limit(gain * channel[i]) * INT16_MAX)));
        }
    }
    return wave;
}

}  // namespace Bake::Sound
