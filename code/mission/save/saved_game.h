#pragma once

// Saving and loading a single-player mission. A load starts the mission afresh and lays the saved state over it, so a
// save fits only the very mission file that it was made from.

#include "core/base/fixed_text.h"

#include <string>

struct SaveHeader {
    FixedText<24> missionFile;
    FixedText<24> label;
    int missionIndex = 0;
    std::uint32_t missionCrc = 0;
    std::uint32_t playTime = 0; // Pumps. Filled when a header is read.
};

// Of the current mission.
std::string save_SlotFileName(int slot);

// These tell the player how it went. A save is refused without a word in multiplayer, when the player is dead, and
// for a slot outside 1 to 9.
bool save_SaveCommand(int slot, std::string_view label);
bool save_LoadCommand(std::string_view fileName);

// After a failure the older file, or the running mission, is as it was.
bool save_WriteGame(std::string_view fileName, std::string_view label);
bool save_ReadGame(std::string_view fileName);

// False for a file that is no saved game.
bool save_ReadHeader(std::string_view fileName, SaveHeader& header);

// Whether the file holds a whole saved game, of whatever mission.
bool save_IsReadable(std::string_view fileName);
