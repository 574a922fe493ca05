/*
 * Makes repeatable random numbers from a 64-bit state that moves on once per draw. Floats and
 * ranges are all derived from Next, so each draw shifts what later ones return. The free functions
 * share one stream held as a system of the current runtime, so a new runtime starts the sequence
 * again from its seed.
 */
#include "engine/core/random.h"

#include "engine/core/runtime.h"

namespace Engine {

// SplitMix64: neighbouring seeds give unrelated sequences.
std::uint64_t RandomStream::Next() {
    std::uint64_t bits = state_ += 0x9e3779b97f4a7c15;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return bits ^ bits >> 31;
}

float RandomStream::Value() {
    // The top 24 bits are as many as a float holds exactly, so the largest result stays below 1
    // instead of rounding up to it.
    return static_cast<float>(Next() >> 40) * 0x1p-24f;
}

float RandomStream::Range(float minimum, float maximum) {
    return minimum + (maximum - minimum) * Value();
}

int RandomStream::Range(int minimum, int end) {
    if (end <= minimum) return minimum;
    // Subtracted in 64 bits, as the span of two ints can overflow an int. For 3 to 7 the count is
    // 4, and a draw of 10 gives 3 + 2 = 5.
    const auto count = static_cast<std::uint64_t>(std::int64_t{end} - minimum);
    return static_cast<int>(minimum + static_cast<std::int64_t>(Next() % count));
}

namespace Random {
namespace {

struct GameChance : Object {
    RandomStream stream{Runtime::Current().options().seed};
};

RandomStream& Stream() {
    return Runtime::Get<GameChance>().stream;
}

}  // namespace

float Value() {
    return Stream().Value();
}

float Range(float minimum, float maximum) {
    return Stream().Range(minimum, maximum);
}

int Range(int minimum, int end) {
    return Stream().Range(minimum, end);
}

bool Chance(float probability) {
    return Value() < probability;
}

}  // namespace Random
}  // namespace Engine
