/*
 * Splits the system clock's time into calendar fields after adding an offset in seconds: the
 * zone's for local time, 0 for universal time.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

CalendarTime breakDown(std::int64_t offsetSeconds)
{
    using namespace std::chrono;
    const auto now = floor<milliseconds>(system_clock::now()) + seconds(offsetSeconds);
    // Rounding down to whole days keeps the time of day from going negative. With an offset of
    // 3600, 23:30 becomes 00:30, and date and weekday move on together.
    const auto today = floor<days>(now);
    const year_month_day date(today);
    const hh_mm_ss time(now - today);
    return {.year = int(date.year()),
            .month = int(unsigned(date.month())),
            .day = int(unsigned(date.day())),
            .weekday = int(weekday(today).c_encoding()),
            .hour = int(time.hours().count()),
            .minute = int(time.minutes().count()),
            .second = int(time.seconds().count()),
            .millisecond = int(time.subseconds().count())};
}

} // namespace

CalendarTime localTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Only the offset comes from localtime_r; breakDown reads the clock again.
    return breakDown(local.tm_gmtoff);
}

CalendarTime universalTime()
{
    return breakDown(0);
}

std::int64_t epochSeconds()
{
    return std::time(nullptr);
}

} // namespace platform
