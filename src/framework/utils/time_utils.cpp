#include "framework/utils/time_utils.h"

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/web/web.h"
#include "framework/framework.h"

namespace Zavrolen::Utils {
namespace {

namespace chrono = std::chrono;

constexpr std::int64_t minute = 60;
constexpr std::int64_t hour = 60 * minute;
constexpr std::int64_t day = 24 * hour;
constexpr std::string_view dateShape = "0000-00-00T00:00:00";
constexpr std::string_view fractionShape = ".0000000";

/// Takes the shape off the front of the text if the text begins with it; "0" stands for any digit.
std::optional<std::string_view> Take(std::string_view& text, std::string_view shape) {
    const std::string_view front = text.substr(0, shape.size());
    const auto fits = [](char c, char wanted) { return wanted == '0' ? c >= '0' && c <= '9' : c == wanted; };
    if (!std::ranges::equal(front, shape, fits)) return std::nullopt;
    text.remove_prefix(shape.size());
    return front;
}

int Digits(std::string_view text, std::size_t from, std::size_t count) {
    return std::stoi(std::string(text.substr(from, count)));
}

std::optional<Date> TakeDate(std::string_view& text) {
    const auto taken = Take(text, dateShape);
    if (!taken) return std::nullopt;
    const auto date = chrono::year(Digits(*taken, 0, 4)) / Digits(*taken, 5, 2) / Digits(*taken, 8, 2);
    const int hours = Digits(*taken, 11, 2), minutes = Digits(*taken, 14, 2), seconds = Digits(*taken, 17, 2);
    if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    return chrono::sys_days(date) + chrono::seconds(hours * hour + minutes * minute + seconds);
}

std::optional<chrono::seconds> TakeOffset(std::string_view& text) {
    if (Take(text, "Z")) return chrono::seconds(0);
    for (const auto& [shape, sign] : {std::pair("+00:00", 1), std::pair("-00:00", -1)}) {
        if (const auto taken = Take(text, shape)) {
            return chrono::seconds(sign * (Digits(*taken, 1, 2) * hour + Digits(*taken, 4, 2) * minute));
        }
    }
    return std::nullopt;
}

std::string DateAndTime(Date date, char between) {
    const auto midnight = chrono::floor<chrono::days>(date);
    const chrono::year_month_day calendar(midnight);
    return fmt::format("{:04}-{:02}-{:02}{}{}", static_cast<int>(calendar.year()),
                       static_cast<unsigned>(calendar.month()), static_cast<unsigned>(calendar.day()), between,
                       TimeUtils::TimeLeftDigitalFormat(chrono::floor<chrono::seconds>(date - midnight).count()));
}

/// The first date in a reply, with "T" or a blank before its time, and any fraction and offset after it.
std::optional<Date> ParseLeniently(std::string reply) {
    std::ranges::replace(reply, ' ', 'T');
    for (std::size_t start = 0; start < reply.size(); ++start) {
        std::string_view text = std::string_view(reply).substr(start);
        const std::optional<Date> date = TakeDate(text);
        if (!date) continue;
        text.remove_prefix(std::min(text.find_first_not_of(".0123456789"), text.size()));
        return *date - TakeOffset(text).value_or(chrono::seconds(0));
    }
    return std::nullopt;
}

struct OnlineTime : Object {
    static constexpr float timeoutSeconds = 3;

    OnlineTime() { ReadInto(Content::Services()["time"], *this); }
    void Describe(Fields& fields) { fields("serviceUrl", TimeServiceUrl); }

    std::string TimeServiceUrl;
    Date onlineReferenceTime = TimeUtils::UtcNow();
};

}  // namespace

namespace TimeUtils {

Date UtcNow() {
    return chrono::floor<Date::duration>(Time::UtcNow());
}

Date ToLocal(Date utc) {
    return utc + Time::UtcOffset();
}

Date LocalNow() {
    return ToLocal(UtcNow());
}

Date NextLocalMidnight() {
    return chrono::floor<chrono::days>(LocalNow()) + chrono::days(1);
}

std::int64_t NowSeconds() {
    return DateToSeconds(LocalNow());
}

std::int64_t DateToSeconds(Date date) {
    return chrono::duration_cast<chrono::seconds>(date.time_since_epoch()).count();
}

Date SecondsToDate(std::int64_t seconds) {
    return Date(chrono::seconds(seconds));
}

std::int64_t TimeDiffInSeconds(Date date1, Date date2) {
    return std::abs(DateToSeconds(date1) - DateToSeconds(date2));
}

bool IsNowAfterDate(Date date) {
    return NowSeconds() >= DateToSeconds(date);
}

bool IsNowAfterDate(std::int64_t seconds) {
    return NowSeconds() > seconds;
}

bool HasPassedThisTime(Date startDate, float seconds) {
    return UtcNow() - startDate > chrono::duration<double>(seconds);
}

int GetToday() {
    const auto today = chrono::floor<chrono::days>(LocalNow());
    return static_cast<int>((today - chrono::sys_days(chrono::year_month_day(today).year() / 1 / 1)).count()) + 1;
}

std::string TimeLeftToString(std::int64_t seconds) {
    const std::int64_t days = seconds / day, hours = seconds % day / hour, minutes = seconds % hour / minute;
    std::string text;
    if (days > 0) text += fmt::format("{}{}", days, CONST_D);
    if (hours > 0) text += fmt::format("{}{}", hours, CONST_H);
    if (days <= 0 && minutes > 0) text += fmt::format("{}{}", minutes, CONST_M);
    if (days <= 0 && hours <= 0 && seconds % minute > 0) text += fmt::format("{}{}", seconds % minute, CONST_S);
    return text;
}

std::string TimeLeftToString(Date date) {
    return TimeLeftToString(DateToSeconds(date) - NowSeconds());
}

std::string TimeLeftToStringInNumbers(std::int64_t seconds) {
    std::string text = TimeLeftToString(seconds);
    if (text.find(CONST_M) == text.npos) text.insert(text.find_last_of("dh") + 1, CONST_00);
    std::erase_if(text, [](char c) { return c != ':' && !std::isdigit(c); });
    return text;
}

std::string GetTimeToEndOfTheDay() {
    return TimeLeftToString(NextLocalMidnight());
}

std::string TimeLeftDigitalFormat(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    return fmt::format("{:02}:{:02}:{:02}", seconds / hour, seconds % hour / minute, seconds % minute);
}

std::string TimeLeftInMinutesToString(std::int64_t seconds, std::string_view format) {
    return fmt::format(fmt::runtime(format), seconds / minute, seconds % minute);
}

int DaysLeftInt(std::int64_t seconds) {
    return static_cast<int>(static_cast<std::int32_t>(seconds) / day);
}

std::string DaysLeft(std::int64_t seconds) {
    return std::to_string(DaysLeftInt(seconds));
}

std::string ParseDateToString(Date date) {
    return DateAndTime(date, 'T') + 'Z';
}

Date ParseDateTime(std::string_view text) {
    const std::optional<Date> date = TakeDate(text);
    if (!date || text != "Z") throw std::invalid_argument("expected a date laid out as yyyy-MM-ddTHH:mm:ssZ");
    return *date;
}

std::string ToRoundTrip(Date utc) {
    const std::int64_t offset = Time::UtcOffset().count() / minute;
    const Date local = utc + chrono::minutes(offset);
    return fmt::format("{}.{:07}{}{:02}:{:02}", DateAndTime(local, 'T'),
                       (local - chrono::floor<chrono::seconds>(local)).count(), offset < 0 ? '-' : '+',
                       std::abs(offset) / 60, std::abs(offset) % 60);
}

std::optional<Date> ParseRoundTrip(std::string_view text) {
    const std::optional<Date> date = TakeDate(text);
    const auto fraction = Take(text, fractionShape);
    const chrono::seconds offset = TakeOffset(text).value_or(Time::UtcOffset());
    if (!date || !fraction || !text.empty()) return std::nullopt;
    return *date + Date::duration(Digits(*fraction, 1, fractionShape.size())) - offset;
}

}  // namespace TimeUtils

Date TimeRequester::GetCurrentTime() {
    const Date reference = Runtime::Get<OnlineTime>().onlineReferenceTime;
    const Date now = TimeUtils::UtcNow();
    return chrono::abs(now - reference) > chrono::seconds(MaxCacheAgeInSeconds) ? GetOnlineTime() : now;
}

Date TimeRequester::GetOnlineTime() {
    OnlineTime& online = Runtime::Get<OnlineTime>();
    const WebResponse reply =
        Web::SendAndWait({.url = online.TimeServiceUrl, .timeoutSeconds = OnlineTime::timeoutSeconds});
    const std::optional<Date> date = reply.ok() ? ParseLeniently(reply.body) : std::nullopt;
    if (!date) return TimeUtils::UtcNow();
    Log::Info("Current Time: {}", DateAndTime(*date, ' '));
    return online.onlineReferenceTime = *date;
}

}  // namespace Zavrolen::Utils
