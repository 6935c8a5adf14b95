#pragma once

// The layout of a saved game (".bmx"), apart from the running world.

#include "mission/event_bits.h"
#include "mission/save/object_records.h"
#include "mission/save/player_block.h"
#include "mission/save/saved_game.h"
#include "mission/trigger_tables.h"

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

Bytes save_Encode(const SavedGame& game);

std::optional<SaveHeader> save_DecodeHeader(ByteSpan file);

// Null for a damaged file. A table whose records have another size than ours is left empty.
std::unique_ptr<SavedGame> save_Decode(ByteSpan file);
