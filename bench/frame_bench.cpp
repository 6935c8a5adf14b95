#include "graphics/brelk/ghw.h"
#include "platform/gpu/device.h"
#include "platform/gpu/frame_profile.h"
#include "render/frame_passes.h"
#include "tests/support/gl_calls.h"
#include "tests/support/scenario.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFrameMilliseconds = 16;
constexpr int kFrames = 400;
constexpr int kSettlingFrames = 30; // The first frames build shaders and fill caches.

bool startWalking(Scenario& game)
{
    if (!game.startMission("C04M01.bms"))
        return false;
    game.keyDown('W');
    game.wait(kSettlingFrames * kFrameMilliseconds);
    return true;
}

// Whole frames of the campaign mission at the first run's settings, walking on from its start. Read it against
// reference_pass. The counters give the processor time a frame takes on the game's thread and on all the others, which
// with a software renderer are its drawing threads.
void mission_frame(benchmark::State& state)
{
    Scenario game;
    if (!startWalking(game))
        return state.SkipWithError("the mission did not start");
    const double mainBegan = gpu::profile_ThreadSeconds();
    const double othersBegan = gpu::profile_OtherThreadsSeconds();
    for ([[maybe_unused]] auto _ : state) {
        game.wait(kFrameMilliseconds);
        Ghw.GetDevice()->finish();
    }
    const double perFrame = 1000.0 / double(state.iterations());
    state.counters["main_ms"] = (gpu::profile_ThreadSeconds() - mainBegan) * perFrame;
    state.counters["other_ms"] = (gpu::profile_OtherThreadsSeconds() - othersBegan) * perFrame;
    captureFrame("mission_frame");
}
BENCHMARK(mission_frame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

void printPassTable(std::span<const gpu::PassTally> tallies, int frames)
{
    double whole = 0;
    for (const gpu::PassTally& tally : tallies)
        whole += tally.seconds;
    const double perFrame = 1.0 / frames;
    std::printf("\n%-14s %8s %6s %8s %8s %6s %9s %9s %9s %11s %11s %11s\n", "pass", "ms", "share", "main ms",
                "other ms", "draws", "triangles", "in view", "vertices", "written px", "blended px", "cleared px");
    for (size_t pass = 0; pass < tallies.size(); ++pass) {
        const gpu::PassTally& tally = tallies[pass];
        std::printf("%-14s %8.3f %5.1f%% %8.3f %8.3f %6.1f %9.0f %9.0f %9.0f %11.0f %11.0f %11.0f\n",
                    kFramePassNames[pass].data(), 1000 * tally.seconds * perFrame,
                    whole > 0 ? 100 * tally.seconds / whole : 0, 1000 * tally.threadSeconds * perFrame,
                    1000 * tally.otherThreadSeconds * perFrame, tally.draws * perFrame,
                    double(tally.primitives) * perFrame, double(tally.visiblePrimitives) * perFrame,
                    double(tally.shadedVertices) * perFrame, double(tally.writtenPixels) * perFrame,
                    double(tally.blendedPixels) * perFrame, double(tally.clearedPixels) * perFrame);
    }
    std::printf("%-14s %8.3f (the device finished after each pass; main ms is the processor time of the game's "
                "thread, other ms that of the others; in view counts the triangles that are not wholly beyond one side "
                "of the view, vertices the runs of the vertex programs)\n\n",
                "whole frame", 1000 * whole * perFrame);
}

// The same walk, with the device finished after each pass of each frame: where a frame's time and pixels go.
void mission_passes(benchmark::State& state)
{
    Scenario game;
    if (!startWalking(game))
        return state.SkipWithError("the mission did not start");
    captureFrame("mission_start");
    gpu::profile_Start(int(FramePass::Count));
    for ([[maybe_unused]] auto _ : state)
        game.wait(kFrameMilliseconds);
    gpu::profile_Stop();
    captureFrame("mission_walk");
    printPassTable(gpu::profile_Tallies(), int(state.iterations()));
}
BENCHMARK(mission_passes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

void printHiddenTable(std::span<const gpu::ItemTally> tallies, int frames)
{
    const double perFrame = 1.0 / frames;
    std::printf("\n%-14s %8s %8s %10s %10s %8s\n", "drawn", "items", "hidden", "triangles", "hidden", "share");
    for (size_t kind = 0; kind < tallies.size(); ++kind) {
        const gpu::ItemTally& tally = tallies[kind];
        std::printf("%-14s %8.1f %8.1f %10.0f %10.0f %7.1f%%\n", kDrawnKindNames[kind].data(),
                    double(tally.items) * perFrame, double(tally.hiddenItems) * perFrame,
                    double(tally.primitives) * perFrame, double(tally.hiddenPrimitives) * perFrame,
                    tally.primitives > 0 ? 100.0 * double(tally.hiddenPrimitives) / double(tally.primitives) : 0);
    }
    std::printf("(per frame; hidden: no pixel of the item passed the depth test when it was drawn)\n\n");
}

// The same walk, counting each object and each piece of ground that is drawn, and which of them show no pixel.
void mission_hidden(benchmark::State& state)
{
    Scenario game;
    if (!startWalking(game))
        return state.SkipWithError("the mission did not start");
    gpu::profile_Start(int(FramePass::Count));
    gpu::profile_CountItems(int(DrawnKind::Count));
    for ([[maybe_unused]] auto _ : state)
        game.wait(kFrameMilliseconds);
    printHiddenTable(gpu::profile_ItemTallies(), int(state.iterations()));
    gpu::profile_CountItems(0);
    gpu::profile_Stop();
}
BENCHMARK(mission_hidden)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

// The same walk, with the OpenGL calls counted: how many of each entry point a frame makes in each pass, and the game
// thread's processor time inside them (less what the counting itself takes). A draw's time includes the driver's
// catching up with the state changes before it.
void mission_calls(benchmark::State& state)
{
    Scenario game;
    if (!startWalking(game))
        return state.SkipWithError("the mission did not start");
    glcalls_Install();
    glcalls_Start(true);
    for ([[maybe_unused]] auto _ : state) {
        game.wait(kFrameMilliseconds);
        Ghw.GetDevice()->finish();
    }
    glcalls_Stop();

    constexpr int kTimings = 10'000;
    const double began = gpu::profile_ThreadSeconds();
    for (int i = 0; i < kTimings; ++i)
        benchmark::DoNotOptimize(gpu::profile_ThreadSeconds());
    const double timingSeconds = (gpu::profile_ThreadSeconds() - began) / kTimings;

    const double perFrame = 1.0 / double(state.iterations());
    std::printf("\n%-28s %8s %8s  per pass: calls (us)\n", "call", "calls", "us");
    for (size_t entry = 0; entry < glcalls_OfPass(0).size(); ++entry) {
        int64_t calls = 0;
        double seconds = 0;
        std::string passes;
        for (size_t pass = 0; pass < kFramePassNames.size(); ++pass) {
            const GlCallCount& count = glcalls_OfPass(int(pass))[entry];
            const double own = std::max(count.seconds - double(count.calls) * timingSeconds, 0.0);
            calls += count.calls;
            seconds += own;
            if (count.calls > 0) {
                char text[64];
                std::snprintf(text, sizeof text, " %s %.1f (%.0f)", kFramePassNames[pass].data(),
                              double(count.calls) * perFrame, 1e6 * own * perFrame);
                passes += text;
            }
        }
        if (calls > 0) {
            std::printf("%-28s %8.1f %8.0f %s\n", glcalls_OfPass(0)[entry].name.data(), double(calls) * perFrame,
                        1e6 * seconds * perFrame, passes.c_str());
        }
    }
    std::printf("(per frame; the counting took %.2f us a call and is taken off)\n\n", 1e6 * timingSeconds);
}
BENCHMARK(mission_calls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

} // namespace

namespace {

constexpr int kOpeningFrames = 150;
constexpr int kCinematicFrameMilliseconds = 320;
constexpr int kCinematicMilliseconds = 3000;

double secondsOfFrame(Scenario& game)
{
    const auto start = std::chrono::steady_clock::now();
    game.wait(kFrameMilliseconds);
    Ghw.GetDevice()->finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first frames of the campaign mission, each timed apart, walking from the start: their median and worst, and each
// frame that took over three times the median or built programs for the device.
void mission_opening(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        Scenario game;
        if (!game.startMission("C04M01.bms"))
            return state.SkipWithError("the mission did not start");
        game.keyDown('W');
        std::vector<double> frames;
        std::vector<int> programs; // Built by each frame.
        for (int frame = 0; frame < kOpeningFrames; ++frame) {
            const int built = Ghw.GetDevice()->builtProgramCount();
            frames.push_back(secondsOfFrame(game));
            programs.push_back(Ghw.GetDevice()->builtProgramCount() - built);
        }
        std::vector<double> sorted = frames;
        std::ranges::sort(sorted);
        const double median = sorted[sorted.size() / 2];
        state.counters["median_ms"] = 1000 * median;
        state.counters["worst_ms"] = 1000 * sorted.back();
        for (size_t frame = 0; frame < frames.size(); ++frame) {
            if (frames[frame] > 3 * median || programs[frame] > 0)
                std::printf("frame %zu took %.1f ms and built %d programs\n", frame + 1, 1000 * frames[frame],
                            programs[frame]);
        }
    }
}
BENCHMARK(mission_opening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

double secondsOf(const std::vector<gpu::PassTally>& frame)
{
    double seconds = 0;
    for (const gpu::PassTally& tally : frame)
        seconds += tally.seconds;
    return seconds;
}

// The first frames of play after the opening cinematic is skipped, with the device finished after each pass: the passes
// of each frame, from the menu on, that took over three times the median of the frames in play, and of the first frame
// of play, which also runs out the rest of the cinematic.
void mission_opening_passes(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        Scenario game;
        gpu::profile_Start(int(FramePass::Count));
        if (!game.startMission("C04M01.bms", Scenario::Opening::Played))
            return state.SkipWithError("the mission did not start");
        game.setFrameTime(kCinematicFrameMilliseconds);
        game.wait(kCinematicMilliseconds);
        game.setFrameTime(kFrameMilliseconds);
        const size_t played = gpu::profile_Frames().size();
        const int programsBuilt = Ghw.GetDevice()->builtProgramCount();
        game.press(VirtualKey::Escape); // As a player does, who has seen the opening before.
        game.keyDown('W');
        for (int frame = 0; frame < kOpeningFrames; ++frame)
            game.wait(kFrameMilliseconds);
        gpu::profile_Stop();
        std::printf("programs built from the skip on: %d\n", Ghw.GetDevice()->builtProgramCount() - programsBuilt);

        const std::span<const std::vector<gpu::PassTally>> frames = gpu::profile_Frames();
        std::vector<double> sorted;
        for (const auto& frame : frames.subspan(played))
            sorted.push_back(secondsOf(frame));
        std::ranges::sort(sorted);
        const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        for (size_t index = 0; index < frames.size(); ++index) {
            const double seconds = secondsOf(frames[index]);
            if (seconds <= 3 * median && index != played)
                continue;
            std::printf("frame %zu (play from %zu): %.1f ms, median %.1f ms, %.2f x:", index + 1, played + 1,
                        1000 * seconds, 1000 * median, median > 0 ? seconds / median : 0);
            for (size_t pass = 0; pass < frames[index].size(); ++pass) {
                if (const gpu::PassTally& tally = frames[index][pass]; tally.seconds > 0.1 * seconds)
                    std::printf(" %s %.1f ms (%d draws)", kFramePassNames[pass].data(), 1000 * tally.seconds,
                                tally.draws);
            }
            std::printf("\n");
        }
    }
}
BENCHMARK(mission_opening_passes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
