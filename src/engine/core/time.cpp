/*
 * Advances one clock per runtime and answers the questions about time from it. Advance moves game
 * time and real time together once per frame, so readings within a frame agree. A calendar that
 * was set is derived from real time.
 */
#include "engine/core/time.h"

#include <ctime>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"

namespace Engine {

void Clock::Advance(float realSeconds) {
    ++frame;
    realDelta = realSeconds;
    // A hold wins over any scale. Without one, 0.02 s at scale 0.5 gives 0.01 s.
    delta = holds > 0 ? 0 : realSeconds * scale;
    realNow += realDelta;
    now += delta;
}

namespace Time {
namespace {

Clock& TheClock() {
    return Runtime::Get<Clock>();
}

DateTime::duration RealElapsed() {
    return std::chrono::duration_cast<DateTime::duration>(std::chrono::duration<double>(RealNow()));
}

}  // namespace

double Now() {
    return TheClock().now;
}

float Delta() {
    return TheClock().delta;
}

double RealNow() {
    return TheClock().realNow;
}

float RealDelta() {
    return TheClock().realDelta;
}

std::int64_t Frame() {
    return TheClock().frame;
}

float Scale() {
    return TheClock().scale;
}

void SetScale(float scale) {
    // A negative scale would run game time backwards, so it becomes 0.
    TheClock().scale = std::max(scale, 0.0f);
}

Hold::Hold() {
    // Counted, so that with overlapping holds time goes on when the last one ends.
    ++TheClock().holds;
}

Hold::~Hold() {
    // A hold may outlive the runtime, when there is no clock left to release.
    if (Clock* clock = Runtime::TryGet<Clock>()) --clock->holds;
}

bool IsHeld() {
    return TheClock().holds > 0;
}

DateTime UtcNow() {
    const Clock& clock = TheClock();
    return clock.calendarAtZero ? *clock.calendarAtZero + RealElapsed() : std::chrono::system_clock::now();
}

std::chrono::seconds UtcOffset() {
    if (TheClock().calendarAtZero) return TheClock().utcOffset;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

void SetCalendar(DateTime utc, std::chrono::seconds utcOffset) {
    // Stored as the moment when real time was 0. Setting 12:00:00 after 30 s stores 11:59:30, and
    // 10 s later UtcNow gives 12:00:10.
    TheClock().calendarAtZero = utc - RealElapsed();
    TheClock().utcOffset = utcOffset;
}

}  // namespace Time
}  // namespace Engine
