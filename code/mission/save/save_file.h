#pragma once

// The layout of a saved game (".bmx"), apart from the running world.

#include "mission/save/object_records.h"
#include "mission/save/player_block.h"
#include "mission/save/saved_game.h"
#include "world/event_bits.h"
#include "world/trigger_tables.h"

#include <memory>

struct SavedGame {
    SaveHeader header;
    SavePlayerBlock player;
    SaveObjectRecord playerObject;
    std::vector<SaveObjectRecord> objects;

    EventBits bits;
    TriggerState triggers;
    std::uint32_t pumpCounter = 0;

    Bytes doorStates;
    std::vector<SideRecord> sides;
    std::vector<SaveThrownRecord> thrown;
};

// The fixed part at the start of the file, which alone says what the file holds.
constexpr std::size_t kSaveHeaderSize = 340;

Bytes save_Encode(const SavedGame& game);

// Needs no more of the file than its first kSaveHeaderSize bytes.
std::optional<SaveHeader> save_DecodeHeader(ByteSpan file);

// Null for a damaged file. A table whose records have another size than ours is left empty.
std::unique_ptr<SavedGame> save_Decode(ByteSpan file);
