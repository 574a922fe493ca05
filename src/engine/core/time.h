#pragma once

#include <chrono>
#include <cstdint>

/// The clocks. All of them advance only in Runtime::Step, so that a test or the pilot can turn them by hand.
namespace Engine::Time {

inline constexpr float fixedStep = 1.0f / 60.0f;

/// The game clock, in seconds: it follows the time scale.
double Now();
float Delta();

/// The real-time clock: it ignores the time scale and holds.
double RealNow();
float RealDelta();

std::int64_t Frame();

float Scale();
void SetScale(float scale);

/// Stops the game clock for as long as it exists, whatever the time scale, as the platform does for an application
/// behind a full-screen advertisement.
class Hold {
public:
    Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();
};

bool IsHeld();

using DateTime = std::chrono::system_clock::time_point;

/// The calendar: the system's, unless it was set, after which it follows the real-time clock.
DateTime UtcNow();
/// What to add to UTC to get the local time.
std::chrono::seconds UtcOffset();
void SetCalendar(DateTime utc, std::chrono::seconds utcOffset = {});

}  // namespace Engine::Time
