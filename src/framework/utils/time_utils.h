#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zavrolen::Utils {

/// A reading of a clock, local or UTC, in steps of 100 ns, which reach from the year 1 to the year 9999.
using Date = std::chrono::sys_time<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>;

namespace TimeUtils {

inline constexpr Date earliestDate = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);

/// The units of a time left, each with the blank after it, and what stands for minutes left out.
inline constexpr std::string_view CONST_D = "d ", CONST_H = "h ", CONST_M = "m ", CONST_S = "s ", CONST_00 = "00:";

Date UtcNow();
Date LocalNow();
Date ToLocal(Date utc);
Date NextLocalMidnight();

/// Seconds count from 1970, with no regard for time zones. NowSeconds is the local reading.
std::int64_t NowSeconds();
std::int64_t DateToSeconds(Date date);
Date SecondsToDate(std::int64_t seconds);
std::int64_t TimeDiffInSeconds(Date date1, Date date2);

bool IsNowAfterDate(Date date);
bool IsNowAfterDate(std::int64_t seconds);
/// Against the UTC clock.
bool HasPassedThisTime(Date startDate, float seconds);
/// The day of the local year, from 1.
int GetToday();

/// The two largest units, as in "1d 4h " or "5m 2s "; empty when no time is left.
std::string TimeLeftToString(std::int64_t seconds);
std::string TimeLeftToString(Date date);
/// The same without letters and blanks, and with "00:" in place of missing minutes.
std::string TimeLeftToStringInNumbers(std::int64_t seconds);
std::string GetTimeToEndOfTheDay();
/// "01:01:01"
std::string TimeLeftDigitalFormat(std::int64_t seconds);
/// In the format, {0} stands for the minutes and {1} for the seconds.
std::string TimeLeftInMinutesToString(std::int64_t seconds, std::string_view format);
int DaysLeftInt(std::int64_t seconds);
std::string DaysLeft(std::int64_t seconds);

/// "2026-10-31T23:59:00Z". Parsing anything else throws std::invalid_argument.
std::string ParseDateToString(Date date);
Date ParseDateTime(std::string_view text);

/// An instant as local time with its offset: "2026-10-31T23:59:00.0000000+01:00".
std::string ToRoundTrip(Date utc);
std::optional<Date> ParseRoundTrip(std::string_view text);

}  // namespace TimeUtils

/// UTC, from the time service of the services settings once the device's clock looks more than a day off.
namespace TimeRequester {

inline constexpr int MaxCacheAgeInSeconds = 86400;

Date GetCurrentTime();
/// Blocks for a few seconds at most. Any failure gives the device's time.
Date GetOnlineTime();

}  // namespace TimeRequester
}  // namespace Zavrolen::Utils
