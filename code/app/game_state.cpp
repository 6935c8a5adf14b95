/*
 * Runs the program as a chain of states. state_MainLoop enters a state, repeats passes until its
 * pump returns true or the window is gone, calls its exit and moves on to the state left by
 * state_Push, ending when there is none. A pass turns elapsed time into fixed sub-steps, then
 * renders at most once. Pushing only notes the successor; the pump still has to end the current
 * state. The same loop variable holds the menu history, which pushes extend and state_PopTo cuts
 * back.
 */
#include "app/game_state.h"

#include "app/shell.h"
#include "audio/music.h"
#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/fixed.h"
#include "core/base/fixed_text.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/input/keyboard.h"
#include "core/settings/program.h"
#include "frontend/front_end.h"
#include "frontend/menu_frame.h"
#include "frontend/mnulib/screens.h"
#include "frontend/mnulib/sounds.h"
#include "net/provider.h"
#include "platform/clock.h"
#include "world/session.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The loop counts time in sixteenths of a millisecond.
constexpr std::uint32_t kMillisecond = 16;
// A sub-step is 4 ms or 64 units, and a pump falls on every fourth, so every 16 ms or 256 units.
constexpr std::uint32_t kSubStep = 4 * kMillisecond;
constexpr std::uint32_t kSubStepsPerPump = 4;
constexpr std::uint32_t kPumpTime = kSubStepsPerPump * kSubStep;
constexpr std::uint32_t kMostPerPass = 500 * kMillisecond;
constexpr int kMostWaitsPerPass = 500;

struct LoopState {
    const GameState* current = nullptr;
    const GameState* pending = nullptr;
    std::uint32_t pendingTime = 0;  // Not yet simulated.
    std::uint32_t smoothedTime = 0; // 0 leaves the next pass unsmoothed.
    std::uint32_t lastReading = 0;
    std::uint32_t workMilliseconds = 0;
    std::array<FixedText<32>, kMenuHistorySize> history;
    int historyTop = 0;
} loop;

void takeElapsedTime()
{
    // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 it still gives
    // 32 ms.
    const std::uint32_t now = platform::tickCount();
    loop.pendingTime += kMillisecond * std::min(now - loop.lastReading, kMostPerPass);
    loop.lastReading = now;
}

void smoothPendingTime()
{
    // The new time counts for one sixteenth, and the 8 rounds to nearest. After 256, a reading of
    // 512 gives (512 + 3840 + 8) / 16 = 272, so one slow pass barely shows.
    if (loop.smoothedTime != 0)
        loop.pendingTime = (loop.pendingTime + 15 * loop.smoothedTime + 8) / 16;
    loop.smoothedTime = loop.pendingTime;
}

// The menus and a host would gain nothing by spinning. What arrives meanwhile is read as it comes, or a stream of
// datagrams from strangers could fill the system's buffer before the next frame and push the players' out of it.
void waitForFrame()
{
    if (state_Loop.fastForward || !(frontend_State.started || net_Session.isMultiplayerHost()))
        return;
    // Sleeps until one pump's worth of time is pending. The count of waits ends the loop even if
    // the clock stands still.
    for (int waits = 0; loop.pendingTime < kPumpTime && waits < kMostWaitsPerPass; ++waits) {
        platform::sleep(1);
        net_KeepAlive();
        takeElapsedTime();
    }
}

int countPumpsDue()
{
    // Uses the same test as runSubSteps: with the counter at 6 and 320 units pending, steps 6 to
    // 10 are due and only step 8 pumps, so the result is 1.
    int pumps = 0;
    for (std::uint32_t step = 0; step < loop.pendingTime / kSubStep; ++step)
        pumps += (state_Loop.subStepCounter + step) % kSubStepsPerPump == 0;
    return pumps;
}

// True when the pump has ended the state.
bool runSubSteps(const GameState& state)
{
    state_Loop.pumpsDue = countPumpsDue();
    state_Loop.firstPump = true;
    bool ended = false;
    while (!ended && loop.pendingTime >= kSubStep) {
        // Taken off before the pump runs, because lastPump looks at what remains: with less than
        // 256 units left, the next fourth sub-step is out of reach.
        loop.pendingTime -= kSubStep;
        state_Loop.lastPump = loop.pendingTime < kPumpTime && !state_Loop.fastForward;
        if (state_Loop.subStepCounter % kSubStepsPerPump == 0) {
            ended = state.pump();
            state_Loop.firstPump = false;
        }
        // The tick also runs in the sub-step whose pump ended the state.
        if (state.tick)
            state.tick();
        ++state_Loop.subStepCounter;

        // Skipped time is never owed.
        if (state_Loop.fastForward) {
            // Refilling the time keeps the loop going within this one pass until the pump ends the
            // state or the flag is cleared.
            loop.pendingTime = kPumpTime;
            loop.lastReading = platform::tickCount();
        }
    }
    return ended;
}

void render(const GameState& state)
{
    state_Loop.discardRender = false;
    state.render();
    // Restarts the clock, so that the time this render took is not simulated in the next pass.
    if (state_Loop.discardRender)
        loop.lastReading = platform::tickCount();
}

// True when the state has ended.
bool runPass(const GameState& state)
{
    platform::beginPass();
    takeElapsedTime();
    loop.pendingTime = std::min(loop.pendingTime, kMostPerPass);
    // Smoothed again after the wait, which may have added raw time. If nothing was added, the
    // second call changes nothing, since (x + 15x + 8) / 16 is x.
    smoothPendingTime();
    waitForFrame();
    smoothPendingTime();
    // A state without a pump ends on its first pass, unrendered, though its enter and exit still
    // run.
    if (!state.pump)
        return true;

    // Read after the wait, so the time slept does not count as work.
    const std::uint32_t workStart = loop.lastReading;
    const bool ended = runSubSteps(state);
    if (!loop.pending) {
        if (!ended && state.render)
            render(state);
        if (frontend_IsMusicOn())
            music_Update();
    }
    loop.workMilliseconds += platform::tickCount() - workStart;
    return ended;
}

void runState(const GameState& state)
{
    if (state.enter)
        state.enter();
    // Reset after enter, so that slow loading there is not simulated. The counter at 0 makes the
    // first sub-step a pump.
    state_Loop.subStepCounter = 0;
    loop.smoothedTime = 0;
    loop.pendingTime = kMillisecond;
    loop.lastReading = platform::tickCount();

    while (!runPass(state) && !sys_Block.windowDestroyed) {
    }
    if (state.exit)
        state.exit();
}

void recordMenu(std::string_view menu)
{
    // When the history is full, the new name replaces the top entry and the older ones stay.
    loop.historyTop = std::min(loop.historyTop + 1, kMenuHistorySize - 1);
    loop.history[loop.historyTop] = menu;
}

// The menu library's callbacks may move the history while it still reads the name.
FixedText<32> topMenu()
{
    return loop.history[loop.historyTop];
}

} // namespace

void state_MainLoop(const GameState& first)
{
    loop = {.current = &first, .history = {first.menu}};
    // The exchange clears pending before the next state starts, so a push made in its enter counts
    // as its own successor.
    for (; loop.current && !sys_Block.windowDestroyed; loop.current = std::exchange(loop.pending, nullptr))
        runState(*loop.current);
    loop.current = nullptr;
}

// A null state withdraws a pending one and records no menu. Queued keys are dropped either way.
void state_Push(const GameState* state)
{
    kbd_FlushQueue();
    loop.pending = state;
    if (state)
        recordMenu(state->menu);
}

const GameState* state_GetPending()
{
    return loop.pending;
}

const GameState* state_GetCurrent()
{
    return loop.current;
}

std::uint32_t state_TakePumpTime()
{
    return std::exchange(loop.workMilliseconds, 0);
}

void state_AdjustFrameTime(float factor)
{
    // Scales the average, not the pending time, so it acts through the next pass's smoothing. A
    // result of 0 leaves that pass unsmoothed.
    loop.smoothedTime = std::max(math_FloatToInt(double(loop.smoothedTime) * factor), 0);
}

void state_SwitchWithMenu(std::string_view menu)
{
    // Copied first, because the view may point into the history that is changed below.
    const FixedText<32> next = menu;
    // A menu file that is cut short lacks screens; the player stays where they are and is told.
    if (!menu_HasScreen(next)) {
        const std::string text =
            str_Format("The screen \"%s\" is missing: %s is damaged.", next.view(), kFrontendMenuFile);
        errlog_Write(text);
        main_MessageBox(text, kProductTitle, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return;
    }
    // The old screen has to be closed before recordMenu puts the new name on top.
    menu_DeactivateScreen(topMenu());
    state_Push(nullptr);
    recordMenu(next);
    menu_ActivateScreen(next, frontend_State.screenItemCount);
    menu_PlayNewScreenSound();
}

void state_Back(std::string_view menu)
{
    const FixedText<32> target = menu;
    menu_DeactivateScreen(topMenu());
    state_PopTo(target);
    menu_ActivateScreen(topMenu(), frontend_State.screenItemCount);
    menu_PlayNewScreenSound();
}

void state_PopTo(std::string_view menu)
{
    if (menu.empty() && loop.historyTop == 0)
        return;
    // Finds the lowest entry with this name and removes it along with all above it: from A, B, C,
    // D, popping to B leaves A on top. An empty or unknown name goes back one step.
    int index = menu.empty() ? loop.historyTop : 0;
    while (index < loop.historyTop && !str_EqualNoCase(loop.history[index], menu))
        ++index;
    state_SetHistoryTop(index - 1);
    state_Push(nullptr);
}

int state_GetHistoryTop()
{
    return loop.historyTop;
}

void state_SetHistoryTop(int index)
{
    // state_PopTo passes -1 when the match is entry 0; the clamp keeps that first entry in place.
    loop.historyTop = std::clamp(index, 0, kMenuHistorySize - 1);
}

std::string_view state_GetHistoryMenu(int index)
{
    // The view points into the history, so a later recordMenu can change the text under it.
    return loop.history[std::clamp(index, 0, kMenuHistorySize - 1)];
}
