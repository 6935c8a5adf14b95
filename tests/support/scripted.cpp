/*
 * Stands in for the platform's clock, timer, input and message boxes with state that the test
 * sets. When the main thread sleeps or begins a pass, the waiting function runs first and the
 * clock moves afterwards, so a test acts at the old time and its input is there when the program
 * goes on. Moving the clock also runs the periodic timer. Messages and answers are handed out in
 * the order they were queued.
 */
#include "tests/support/scripted.h"

#include "platform/clock.h"
#include "platform/input_source.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <thread>

namespace {

constexpr std::uint64_t kStartTime = 1'000'000;

// A loop that only pumps messages while it waits for a time-out would otherwise never see one.
constexpr int kIdleReadsPerMillisecond = 100;

struct Script {
    std::uint32_t passTime = 16;
    std::uint32_t timerPeriod = 0;
    std::uint64_t timerDue = 0;
    void (*timerFunction)() = nullptr;
    std::function<void()> waiting;
    std::deque<platform::Message> input;
    int idleReads = 0;
    std::vector<scripted::ShownBox> boxes;
    std::deque<std::string> answers;
} script;

// Atomic because worker threads may read the clock while the main thread moves it.
std::atomic<std::uint64_t> now = kStartTime;
// Set during static initialisation, so this must be linked into the program and started on its
// main thread.
const std::thread::id mainThread = std::this_thread::get_id();

void announceWaiting()
{
    if (script.waiting)
        script.waiting();
}

} // namespace

namespace scripted {

// The clock stops at each due time on the way: from 1000, with a timer due at 1005 every 10 ms,
// moving on by 25 runs it at 1005, 1015 and 1025. The period must not be zero, or the loop would
// not end.
void advance(std::uint32_t milliseconds)
{
    const std::uint64_t end = now + milliseconds;
    while (script.timerFunction && script.timerDue <= end) {
        now = script.timerDue;
        // The next due time is set before the call, so that a function which restarts its own
        // timer is not overruled; one that stops it ends the loop.
        script.timerDue += script.timerPeriod;
        script.timerFunction();
    }
    now = end;
    script.idleReads = 0;
}

void setPassTime(std::uint32_t milliseconds)
{
    script.passTime = milliseconds;
}

void onWaiting(std::function<void()> function)
{
    script.waiting = std::move(function);
}

void queueInput(const platform::Message& message)
{
    script.input.push_back(message);
}

const std::vector<ShownBox>& shownBoxes()
{
    return script.boxes;
}

void forgetShownBoxes()
{
    script.boxes = {};
}

void queueAnswer(std::string label)
{
    script.answers.push_back(std::move(label));
}

// Also drops the timer, the waiting function and the pass time set by the test.
void reset()
{
    script = {};
    now = kStartTime;
}

} // namespace scripted

namespace platform {

std::uint32_t tickCount()
{
    // Keeps the low 32 bits, so callers should compare differences, not absolute values.
    return std::uint32_t(now);
}

std::uint64_t microseconds()
{
    // Moves in steps of 1000, because the clock holds whole milliseconds.
    return now * 1000;
}

// Only the main thread moves the clock; a worker really sleeps.
void sleep(std::uint32_t milliseconds)
{
    if (std::this_thread::get_id() != mainThread)
        return std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    announceWaiting();
    scripted::advance(milliseconds);
}

void beginPass()
{
    announceWaiting();
    scripted::advance(script.passTime);
}

void startTimer(std::uint32_t periodMilliseconds, void (*function)())
{
    script.timerPeriod = periodMilliseconds;
    script.timerDue = now + periodMilliseconds;
    script.timerFunction = function;
}

void stopTimer()
{
    script.timerFunction = nullptr;
}

bool readInput(Message& message)
{
    if (script.input.empty()) {
        // The hundredth empty read since the clock last moved sleeps for 1 ms, which gives the
        // test its turn and, through advance, starts the count again.
        if (++script.idleReads >= kIdleReadsPerMillisecond)
            sleep(1);
        return false;
    }
    message = script.input.front();
    script.input.pop_front();
    return true;
}

int askUser(const Box& box)
{
    const scripted::ShownBox& shown =
        script.boxes.emplace_back(scripted::ShownBox{std::string(box.caption), std::string(box.text)});
    std::fprintf(stderr, "[%s] %s\n", shown.caption.c_str(), shown.text.c_str());
    if (script.answers.empty())
        return box.unattendedButton;
    // The answer is the position of the label among the box's buttons: "No" in Yes, No gives 1. A
    // label the box does not have is used up all the same and counts as the cancel button.
    const auto pressed = std::ranges::find(box.buttons, script.answers.front());
    script.answers.pop_front();
    return pressed != box.buttons.end() ? int(pressed - box.buttons.begin()) : box.cancelButton;
}

} // namespace platform
