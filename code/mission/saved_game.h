#pragma once

// Saved games.

#include "core/base/fixed_text.h"
#include <optional>

struct SaveHeader {
    FixedText<24> missionFile;
    FixedText<24> label;
};

// True when the header was read and is acceptable.
bool save_ReadHeader(std::string_view fileName, SaveHeader& header);

bool save_LoadCommand(std::string_view fileName);
