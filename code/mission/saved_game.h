#pragma once

// Saved games.

#include "core/base/fixed_text.h"
#include <optional>
#include <string>
#include <string_view>

struct SaveHeader {
    FixedText<24> missionFile;
    FixedText<24> label;
};

// True when the header was read and is acceptable.
bool save_ReadHeader(std::string_view fileName, SaveHeader& header);

bool save_LoadCommand(std::string_view fileName);

// Of the current mission.
std::string save_SlotFileName(int slot);
bool save_SaveCommand(int slot, std::string_view label);
