// The real passing of time.

#include "platform/clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::jthread timer;

void runTimer(std::stop_token stop, std::chrono::milliseconds period, void (*function)())
{
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    // Due times step from the last due time, so small delays do not add up. After a long call the
    // missed ticks are dropped: with a period of 10, a call due at 100 that returns at 135 is
    // followed by one at 135.
    for (auto due = Clock::now() + period;; due = std::max(due + period, Clock::now())) {
        wakeUp.wait_until(lock, stop, due, [] { return false; });
        if (stop.stop_requested())
            return;
        function();
    }
}

} // namespace

std::uint64_t microseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

std::uint32_t tickCount()
{
    return std::uint32_t(microseconds() / 1000);
}

void sleep(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void beginPass() {}

void startTimer(std::uint32_t periodMilliseconds, void (*function)())
{
    timer = std::jthread(runTimer, std::chrono::milliseconds(periodMilliseconds), function);
}

void stopTimer()
{
    // The assignment asks the thread to stop and joins it, so the function is no longer running
    // afterwards. The function itself must not call this.
    timer = {};
}

} // namespace platform
