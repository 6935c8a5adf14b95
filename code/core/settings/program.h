#pragma once

// What the program knows of itself: its title and build, its versions, the machine's memory and where its files lie.
// Start-up fills it in; every floor may read it.

#include "core/base/fixed_text.h"

#include <cstdint>
#include <string_view>

constexpr const char* kProductTitle = "Korvane";
constexpr std::uint32_t kBuildNumber = 278;

// The folder below the assets location that holds what was not installed.
constexpr std::string_view kSetupFolder = "zqlSETUP";

struct MainState {
    FixedText<32> shortVersion;
    FixedText<32> longVersion;
    std::uint32_t memoryMegabytes = 0;
    FixedText<3> assetsLocation; // Empty means the current folder.
    std::uint32_t setupCode = 0; // Already masked.
    std::uint32_t localCode = 0;
    bool menuFlag = false;
    bool shuttingDown = false;
};

extern MainState main_State;
