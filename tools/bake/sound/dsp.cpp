/*
 * The signal processing that the sound baker builds on: values that sweep over a sound, a filter,
 * a tuned resonator, a room and measures of level. The functions work in place on whole signals at
 * one fixed rate. Filters and the room carry state from sample to sample, so samples must pass
 * through them in order.
 */
#include "bake/sound/dsp.h"

namespace Bake::Sound {
namespace {

struct Between {
    float from, to, share;
};

// For the values 100, 200, 400 and position 0.75 the place is 1.5, which gives from 200, to 400
// and share 0.5. At position 1 both ends are the last value. The list must not be empty, as its
// size less one would wrap round.
Between Locate(const std::vector<float>& values, float position) {
    const float place = Clamp01(position) * static_cast<float>(values.size() - 1);
    const auto index = static_cast<std::size_t>(place);
    return {values[index], values[std::min(index + 1, values.size() - 1)], place - static_cast<float>(index)};
}

/// A network of delay lines that feed each other.
class Room {
public:
    explicit Room(float seconds) {
        constexpr std::array<int, lineCount> lengths{743, 1019, 1297, 1583, 1901, 2243, 2591, 2971};
        const float size = std::clamp(seconds * 0.7f, 0.35f, 1.6f);
        for (std::size_t i = 0; i < lineCount; ++i) {
            // The lowest bit is set to make each length odd: for one second the size is 0.7, and
            // 743 becomes 520, then 521.
            lines_[i].delay.resize(static_cast<std::size_t>(lengths[i] * size) | 1);
            // The loss for one trip through this line. A longer line loses more per trip, so all
            // of them fall by 60 dB in the same time.
            lines_[i].feedback = std::pow(DecayStep(seconds), static_cast<float>(lines_[i].delay.size()));
        }
        // So that `wet` means the same in a long hall and in a cupboard.
        outputGain_ = std::sqrt((1 - lines_[4].feedback * lines_[4].feedback) / 2);
    }

    /// Gives the left and the right side.
    Vec2 operator()(float input) {
        constexpr float brightness = 0.45f;
        float sum = 0;
        for (Line& line : lines_) {
            // A one-pole low-pass inside the loop: the high part of an echo dies sooner than the
            // low part, as it does in a real room.
            line.damped += brightness * (line.delay[line.at] * line.feedback - line.damped);
            sum += line.damped;
        }
        Vec2 output(0);
        for (std::size_t i = 0; i < lineCount; ++i) {
            Line& line = lines_[i];
            output[i % 2] += line.damped;
            const float sign = i & 2 ? -1.0f : 1.0f;
            // Taking a quarter of the sum from every line, with the lines shifted by three, mixes
            // them without changing their total energy. Only the feedback and the damping make the
            // echo die, so it cannot build up. All damped values must be computed before this
            // loop, since each line reads another's.
            line.delay[line.at] = sign * input + lines_[(i + 3) % lineCount].damped - sum * 2 / lineCount;
            if (++line.at == line.delay.size()) line.at = 0;
        }
        return output * outputGain_;
    }

private:
    static constexpr std::size_t lineCount = 8;

    struct Line {
        Signal delay;
        std::size_t at = 0;
        float feedback = 0;
        float damped = 0;
    };
    std::array<Line, lineCount> lines_;
    float outputGain_;
};

}  // namespace

float DecayStep(float seconds) {
    // Multiplied over that many samples this gives 0.001, which is a fall of 60 dB.
    return std::pow(0.001f, 1 / (seconds * rate));
}

float Sweep::Level(float position) const {
    const auto [from, to, share] = Locate(values, position);
    return glm::mix(from, to, share);
}

float Sweep::Hertz(float position) const {
    const auto [from, to, share] = Locate(values, position);
    // Halfway from 200 to 400 gives 283, where Level would give 300. Equal ends return early,
    // which also keeps two zeros from being divided.
    return from == to ? from : from * std::pow(to / from, share);
}

void ReadField(const Data& data, Sweep& sweep, Loading&) {
    sweep.values = data.IsList() ? Read<std::vector<float>>(data) : std::vector{Read<float>(data)};
}

void Filter(Signal& signal, Pass pass, const Sweep& hertz, float q) {
    // A state-variable filter, which stays calm while it is swept.
    constexpr std::size_t block = 32;
    float first = 0, second = 0, g = 0, scale = 0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // The tangent is costly, so a sweep moves in steps of 32 samples while the filter's state
        // runs on.
        if (i % block == 0) {
            // The tangent grows without bound towards half the sample rate, so the cutoff stops
            // short of it.
            const float cutoff = std::min(hertz.Hertz(static_cast<float>(i) / signal.size()), 0.45f * rate);
            g = std::tan(tau / 2 * cutoff / rate);
            scale = 1 / (1 + g * (g + 1 / q));
        }
        const float band = scale * (first + g * (signal[i] - second));
        const float low = second + g * band;
        first = 2 * band - first;
        second = 2 * low - second;
        // Dividing the band by q gives it a gain of 1 at its centre, however narrow it is. The
        // high part is what the other two leave of the input.
        signal[i] = pass == Pass::Low ? low : pass == Pass::Band ? band / q : signal[i] - band / q - low;
    }
}

// Places a pair of poles at this angle, with the decay step as their radius. The last outputs are
// kept, so it can be retuned while it rings.
void Resonator::Tune(float hertz, float decayStep) {
    const double angle = tau * hertz / rate;
    a_ = 2.0 * decayStep * std::cos(angle);
    b_ = -1.0 * decayStep * decayStep;
    strikeGain_ = static_cast<float>(std::sin(angle));
}

void Reverberate(std::span<Signal> channels, float wet, float seconds, bool loop) {
    Room room(seconds);
    const std::size_t size = channels[0].size();
    const auto input = [&](std::size_t i) { return (channels.front()[i] + channels.back()[i]) / 2; };
    if (loop) {
        const std::size_t tail = Samples(seconds * 1.5f);
        // Plays the loop's ending into the room first, so that the echo is already there at sample
        // 0. With a size of 1000 and a tail of 2500 it starts at 500 and stops at 3000, exactly at
        // the loop's end. The channels stay unchanged meanwhile.
        for (std::size_t i = size - tail % size, left = tail; left > 0; ++i, --left) room(input(i % size));
    }
    for (std::size_t i = 0; i < size; ++i) {
        // The input is read before the echo is added to the same sample, so the room never hears
        // itself through the channels.
        const Vec2 echo = room(input(i));
        for (std::size_t side = 0; side < channels.size(); ++side) channels[side][i] += wet * echo[side];
    }
}

void FadeEnds(Signal& signal, float inSeconds, float outSeconds) {
    const auto ease = [](std::size_t i, std::size_t count) {
        return glm::smoothstep(0.0f, 1.0f, static_cast<float>(i) / count);
    };
    const std::size_t in = std::min(Samples(inSeconds), signal.size());
    const std::size_t out = std::min(Samples(outSeconds), signal.size());
    for (std::size_t i = 0; i < in; ++i) signal[i] *= ease(i, in);
    for (std::size_t i = 0; i < out; ++i) signal[signal.size() - 1 - i] *= ease(i, out);
}

float Peak(const Signal& signal) {
    float peak = 0;
    for (const float sample : signal) peak = std::max(peak, std::abs(sample));
    return peak;
}

float Loudness(const Signal& signal) {
    Signal heard = signal;
    Filter(heard, Pass::High, {{70}}, 0.5f);
    const std::size_t window = Samples(0.2f);
    double energy = 0, most = 0;
    // A running sum of squares over the window: each new sample enters and the one that is 0.2
    // seconds old leaves. A shorter sound is still divided by the full window, so a click counts
    // as quieter than a steady tone of the same height.
    for (std::size_t i = 0; i < heard.size(); ++i) {
        energy += heard[i] * heard[i];
        if (i >= window) energy -= heard[i - window] * heard[i - window];
        most = std::max(most, energy);
    }
    return static_cast<float>(std::sqrt(most / window));
}

}  // namespace Bake::Sound
