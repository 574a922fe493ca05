#pragma once

#include <optional>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace Engine {

/// The state behind the Time functions.
struct Clock : Object {
    /// Clocks add up frames of 1/60 s, which no float holds exactly; a wait of one second must still take 60 of them.
    static constexpr double tolerance = 1e-5;

    void Advance(float realSeconds);

    double now = 0;
    double realNow = 0;
    float delta = 0;
    float realDelta = 0;
    float scale = 1;
    int holds = 0;
    std::int64_t frame = 0;
    std::optional<Time::DateTime> calendarAtZero;
    std::chrono::seconds utcOffset{};
};

}  // namespace Engine
