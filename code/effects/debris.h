#pragma once

// The pieces that fly off wrecks.

#include <string_view>

// 0 for an unknown name.
int debris_FindType(std::string_view name);
void debris_TickAll();

void debris_Reset();
