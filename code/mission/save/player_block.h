#pragma once

// The local player in a saved game. The block has room for the player's ties to objects, but holds only two of them, as
// ids; the others stay as the mission's start made them.

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "world/local_player.h"

constexpr std::uint32_t kSavePlayerBlockSize = 2100;

struct SavePlayerBlock {
    LocalPlayer values; // Its pointers mean nothing.
    int objectiveId = 0;
    int waypointId = 0;
};

SavePlayerBlock save_CapturePlayer();

// The player's object must have been restored, for it names the weapon in his hands.
void save_RestorePlayer(const SavePlayerBlock& block);

void save_WritePlayerBlock(ByteWriter& out, SavePlayerBlock block);
SavePlayerBlock save_ReadPlayerBlock(ByteReader& in);
