#pragma once

// What the running state may know about, and ask of, the current pass of the main loop. The main loop keeps these up to
// date; the world and what acts on it read them.

#include <cstdint>

struct MainLoopFlags {
    std::uint32_t subStepCounter = 0;
    int pumpsDue = 0;
    bool firstPump = false;     // No pump of this pass has finished yet.
    bool lastPump = false;      // This sub-step lies in the last 16 ms of the pass.
    bool fastForward = false;   // Set while a cinematic is skipped: sub-steps run back to back, with no render.
    bool discardRender = false; // Set by a render whose time must not count.
};

extern MainLoopFlags state_Loop;
