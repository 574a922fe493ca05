/*
 * Spreads indexed work over the calling thread and any helpers, which all take their indices from
 * one shared atomic counter.
 */
#include "engine/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Engine {

void InParallel(std::size_t count, const std::function<void(std::size_t)>& work, unsigned threads,
                std::size_t leastEach) {
    std::atomic<std::size_t> next = 0;
    const auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    // With 10 items, 8 threads and a least of 4 this gives 2, so one helper starts beside the
    // caller.
    const std::size_t wanted = std::min<std::size_t>(threads, count / std::max<std::size_t>(leastEach, 1));
    // Declared after the counter and the lambda, so the threads are joined before what they refer
    // to goes.
    std::vector<std::jthread> helpers;
    while (helpers.size() + 1 < wanted) helpers.emplace_back(drain);
    drain();
}

unsigned HardwareThreads() {
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace Engine
