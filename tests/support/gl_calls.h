#pragma once

// Counts the OpenGL calls that the 3-D device makes, by entry point and by frame pass, for tests and benchmarks that
// show which calls a change saves. The counting wraps the entry points that the device reaches through libepoxy, in the
// current context, and costs nothing while no count is open.

#include <cstdint>
#include <span>
#include <string_view>

struct GlCallCount {
    std::string_view name;
    int64_t calls = 0;
    double seconds = 0; // Of the calling thread's processor time inside the calls, when timed.
};

// Call with the device's context current. Later contexts of the same driver are counted as well.
void glcalls_Install();

// Starts counting from zero, with or without the time each call takes, by pass of the frame profile.
void glcalls_Start(bool timed = false);
void glcalls_Stop();

// The counts since the start: all passes together, or one pass.
int64_t glcalls_Count(std::string_view name);
std::span<const GlCallCount> glcalls_OfPass(int pass);
int glcalls_PassCount();
