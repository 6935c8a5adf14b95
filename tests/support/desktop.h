#pragma once

// An X display of the test's own (Xvfb), with the shipped program on it. Unlike a scenario, the program runs by the
// real clock and is a closed box: a test works its keyboard and mouse through xdotool, and learns of it only what a
// player could, from the screen, the loudspeakers and the files that it writes.

#include "platform/process.h"
#include "tests/support/frame.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Desktop {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Ends whatever still runs.
    ~Desktop();

    // Opens the display and starts the game on it, in the current folder.
    [[nodiscard]] bool startGame();

    // One xdotool command line, such as "keydown w sleep 0.5 keyup w". Returns when it has been carried out.
    void input(const std::string& commands);

    Frame screen() const;

    // The interleaved samples played since the last call.
    std::vector<std::int16_t> takeSound();

    // False when the game ends first, or after a time that even a slow and busy machine does not need.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

    // Nothing while the game runs.
    std::optional<int> exitCode();

private:
    std::optional<platform::Process> display;
    std::optional<platform::Process> game;
    std::optional<int> gameExitCode;
    std::size_t soundBytesTaken = 0;
};
