#pragma once

#include <cstddef>
#include <functional>

namespace Engine {

/// Calls `work` once for each index below `count`, on up to `threads` threads of which this is one, and returns when
/// all are done. Each thread takes the next index as it finishes one, so uneven items even out. Fewer than
/// `leastEach` items are not worth a thread of their own.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work, unsigned threads,
                std::size_t leastEach = 1);

/// The threads that the machine runs at once, at least one.
unsigned HardwareThreads();

}  // namespace Engine
