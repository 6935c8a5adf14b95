#pragma once

// What the program knows of itself: its title and build, its versions, the machine's memory and where its files lie.
// Start-up fills it in; every floor may read it.

#include "core/base/fixed_text.h"
#include "platform/window.h"

#include <atomic>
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

// The program's frame: its window, its timer and its hooks. The shell fills it in.
using SysHook = void (*)();

// Sees every message first; returning true consumes it.
using MessageHook = bool (*)(const platform::Message& message);

struct SysBlock {
    const char* title = nullptr;
    const char* version = nullptr;
    std::uint32_t timerPeriod = 0; // Milliseconds.
    std::uint32_t mainHeapSize = 0;
    std::uint32_t secondHeapSize = 0;
    std::uint32_t thirdHeapSize = 0;
    platform::Window* mainWindow = nullptr;
    std::atomic<bool> active = false; // The window has the keyboard focus.
    bool windowed = false;
    bool noScreenSaver = false;
    bool dumpEnabled = false;
    const char* dumpFileName = nullptr;
    std::uint32_t dumpStackWords = 0;
    bool windowDestroyed = false; // The quit request: every waiting loop ends on it.
    SysHook destroyHook = nullptr;
    void (*crashHook)(bool dumpSaved) = nullptr;
    SysHook exitHook = nullptr;
    MessageHook messageHook = nullptr;
};

extern SysBlock sys_Block;
