#pragma once

// Time. The running clock and the timer come from platform/live; the tests supply a scripted pair instead.

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start. It wraps, so compare differences only.
std::uint32_t tickCount();

// A finer count of the same time.
std::uint64_t microseconds();

void sleep(std::uint32_t milliseconds);

// Marks the start of a pass of the main loop, which need not sleep and so gives time no other chance to move.
void beginPass();

// Calls a function once per period, on a thread of its own, until stopped. Stopping waits for a running call.
void startTimer(std::uint32_t periodMilliseconds, void (*function)());
void stopTimer();

struct CalendarTime {
    int year = 0;
    int month = 0;   // 1 to 12.
    int day = 0;     // 1 to 31.
    int weekday = 0; // 0 is Sunday.
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

CalendarTime localTime();

// Safe in a signal handler.
CalendarTime universalTime();

// Seconds since the start of 1970.
std::int64_t epochSeconds();

} // namespace platform
