#pragma once

// Reading the command line's switches into main_Switches, and the boxes that some of them ask for.

#include "core/settings/switches.h"

#include <span>

// Acts on every word after the program's name. False when a switch only asked for a box, and the program is to end.
bool main_ParseSwitches(std::span<const char* const> arguments);

void main_ShowCommandLineHelp();
void main_ShowSystemInfo();
