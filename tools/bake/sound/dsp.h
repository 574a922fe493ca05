#pragma once

#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/wave.h"
#include "engine/core/fields.h"
#include "engine/core/random.h"

/// The synthesiser behind content/sounds and content/music.
namespace Bake::Sound {

using namespace Engine;

/// One channel of samples.
using Signal = std::vector<float>;

inline constexpr float rate = Wave::rate;
inline constexpr float tau = 2 * std::numbers::pi_v<float>;

inline std::size_t Samples(float seconds) {
    return static_cast<std::size_t>(std::lround(seconds * rate));
}

/// What a level is multiplied by at each sample to fall by 60 dB in that time.
float DecayStep(float seconds);

/// One number, or a list of them spread evenly over a layer's length.
struct Sweep {
    explicit operator bool() const { return !values.empty(); }
    float Level(float position) const;
    /// Glides by equal ratios, as the ear expects of a pitch.
    float Hertz(float position) const;

    std::vector<float> values;
};

void ReadField(const Data& data, Sweep& sweep, Loading&);

enum class Pass { Low, Band, High };

void Filter(Signal& signal, Pass pass, const Sweep& hertz, float q = 0.707f);

/// A ringing mode of something struck, or a formant of a throat.
class Resonator {
public:
    void Tune(float hertz, float decayStep);
    /// The input that passes a steady level unchanged, and the one that makes a click ring at its own height.
    float steadyGain() const { return static_cast<float>(1 - a_ - b_); }
    float strikeGain() const { return strikeGain_; }

    float operator()(float input) {
        const double output = input + a_ * last_ + b_ * beforeLast_;
        beforeLast_ = last_;
        last_ = output;
        return static_cast<float>(output);
    }

private:
    double a_ = 0, b_ = 0, last_ = 0, beforeLast_ = 0;
    float strikeGain_ = 0;
};

/// Adds the sound of a room. A loop's tail comes round to its start.
void Reverberate(std::span<Signal> channels, float wet, float seconds, bool loop);

void FadeEnds(Signal& signal, float inSeconds, float outSeconds);
float Peak(const Signal& signal);
/// The root mean square of the loudest fifth of a second, without the bass that the ear hardly counts.
float Loudness(const Signal& signal);

}  // namespace Bake::Sound
