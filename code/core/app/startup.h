#pragma once

// Brings the program's layers up in order, runs the main loop, and takes them down again.

#include "core/base/fixed_text.h"

#include <cstdint>
#include <span>
#include <string>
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

// False when the program is to end before it has a window.
bool main_PreInit(std::span<const char* const> arguments);

// The program's body. False when start-up failed.
bool main_Run();

bool main_Init();
void main_Shutdown();

// Both close the 3-D device, show a "Program Error" box and end the program.
[[noreturn]] void main_FatalError(std::string_view text);
[[noreturn]] void main_ProgramError(std::string_view text);

// While it is set, the next start takes this run for one that crashed.
void main_SetRunState(bool running);

void main_OnDestroy();
void main_OnCrash(bool dumpSaved);
void main_SetMenuFlag();
void main_ClearFonts();

void main_ReadAssetsLocation();
std::uint32_t main_ReadSetupCode();

// The setup folder on the assets location.
std::string main_SetupFolder();
