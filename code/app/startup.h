#pragma once

// Brings the program's layers up in order, runs the main loop, and takes them down again.

#include "core/settings/program.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// False when the program is to end before it has a window.
bool main_PreInit(std::span<const char* const> arguments);

// The program's body. False when start-up failed.
bool main_Run();

bool main_Init();
void main_Shutdown();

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
