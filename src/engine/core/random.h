#pragma once

#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace Engine {

/// A repeatable sequence, the same on every platform. What is only seen or heard (particles, sound variations) draws
/// from a stream of its own, so that a seed gives the same run with and without a window.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    /// From 0 up to but not including 1.
    float Value();
    float Range(float minimum, float maximum);
    /// From the minimum up to but not including the end.
    int Range(int minimum, int end);

private:
    std::uint64_t state_;
};

/// The game's chance, seeded by the runtime's options.
namespace Random {

float Value();
float Range(float minimum, float maximum);
int Range(int minimum, int end);
bool Chance(float probability);

template <class List>
decltype(auto) Pick(List& list) {
    if (std::empty(list)) throw std::out_of_range("picking from an empty list");
    return list[Range(0, static_cast<int>(std::size(list)))];
}

}  // namespace Random
}  // namespace Engine
