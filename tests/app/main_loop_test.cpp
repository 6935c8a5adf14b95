/*
 * Drives the main loop with a scripted clock and a state that only counts its pumps, ticks and
 * renders. Each test hands run a hook that ends the loop by returning true from a pump, then
 * compares the counts with the time that passed. The last test covers the menu history instead.
 */
#include "app/game_state.h"

#include "platform/clock.h"
#include "tests/support/scripted.h"

#include <gtest/gtest.h>

namespace {

struct Counts {
    int pumps = 0;
    int ticks = 0;
    int renders = 0;
} counts;

std::function<bool()> onPump;
std::function<void()> onRender;

// Its functions capture nothing, so they reach the counts and hooks at file scope. Each count
// rises before its hook runs, so a hook sees the current call included.
const GameState kCounting = {.name = "Counting",
                             .pump = [] { return ++counts.pumps, onPump(); },
                             .tick = [] { ++counts.ticks; },
                             .render = [] { ++counts.renders, onRender(); },
                             .menu = "first"};

// Returns the milliseconds it took.
int run(
    int passTime, std::function<bool()> pump, std::function<void()> render = [] {})
{
    counts = {};
    onPump = pump;
    onRender = render;
    scripted::setPassTime(passTime);
    const std::uint32_t start = platform::tickCount();
    state_MainLoop(kCounting);
    return int(platform::tickCount() - start);
}

TEST(MainLoop, ThePaceOfPumpsDoesNotDependOnTheFrameRate)
{
    // A pump is due every 16 ms whatever a pass takes. There are four ticks to a pump: 999 * 4 + 1
    // = 3997.
    for (int passTime : {4, 16, 48, 80}) {
        const int elapsed = run(passTime, [] { return counts.pumps == 1000; });
        EXPECT_NEAR(elapsed, 16'000, 160) << passTime;
        EXPECT_EQ(counts.ticks, 3997);
    }
}

TEST(MainLoop, AStallIsSimulatedForHalfASecondAtMost)
{
    // Taken inside the render, since more ticks may run before the next pump ends the loop. Half a
    // second of 4 ms ticks is 125.
    int ticksBeforeRender = 0;
    run(
        2000, [] { return counts.renders > 0; }, [&] { ticksBeforeRender = counts.ticks; });
    EXPECT_EQ(ticksBeforeRender, 125);
}

TEST(MainLoop, APumpKnowsItsPlaceInThePass)
{
    std::string seen;
    run(48, [&] {
        seen += std::to_string(state_Loop.pumpsDue) + (state_Loop.firstPump ? "F" : state_Loop.lastPump ? "L" : "-");
        return counts.pumps == 6;
    });
    EXPECT_EQ(seen, "3F3-3L3F3-3L");
}

TEST(MainLoop, FastForwardTakesNoTimeAndDrawsNothing)
{
    const int elapsed = run(16, [] { return !(state_Loop.fastForward = counts.pumps < 500); });
    EXPECT_EQ(elapsed, 16);
    EXPECT_EQ(counts.renders, 0);
}

TEST(MainLoop, ADiscardedRenderIsNotOwed)
{
    // Each render takes 400 ms, which would otherwise owe 25 pumps; discarded, it leaves one pump
    // before each render and a fourth to stop.
    run(
        16, [] { return counts.renders == 3; },
        [] {
            scripted::advance(400);
            state_Loop.discardRender = true;
        });
    EXPECT_EQ(counts.pumps, 4);
}

TEST(MainLoop, TheHistoryGoesBackByNameAndDoesNotOverflow)
{
    run(16, [] { return true; });
    const GameState options{.menu = "Options"}, video{.menu = "Video"};
    for (const GameState* state : {&options, &video, &options, &video})
        state_Push(state);
    state_PopTo("missing");
    EXPECT_EQ(state_GetHistoryTop(), 3);
    EXPECT_EQ(state_GetPending(), nullptr);
    state_PopTo("VIDEO");
    EXPECT_EQ(state_GetHistoryMenu(state_GetHistoryTop()), "Options");
    EXPECT_EQ(state_GetHistoryTop(), 1);

    for (int i = 0; i < 60; ++i)
        state_Push(&video);
    EXPECT_EQ(state_GetHistoryTop(), 49);
}

} // namespace
