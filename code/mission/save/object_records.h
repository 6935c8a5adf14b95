#pragma once

// The world's objects in a saved game.

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "world/unit_state.h"
#include "world/world_object.h"

#include <optional>

constexpr std::uint32_t kSaveObjectRecordSize = 236;
constexpr std::uint32_t kSaveThrownRecordSize = 76;

constexpr int kSaveNoTarget = -1;

// Holds its values in an object and a unit of its own, which belong to no world.
struct SaveObjectRecord {
    WorldObject object;
    UnitState unit;
    int targetId = 0;
    int carriedId = 0;
};

// A charge that somebody has placed.
struct SaveThrownRecord {
    WorldObject object;
    int ownerId = 0;
    int itemId = 0;
};

// Whether a saved game has a record of it: the mission gave it an id, and no player controls it.
bool save_IsRecorded(const WorldObject& object);

SaveObjectRecord save_CaptureObject(const WorldObject& object);
void save_WriteObjectRecord(ByteWriter& out, const SaveObjectRecord& record);

// What a short record lacks is zero.
SaveObjectRecord save_ReadObjectRecord(ByteSpan bytes);

// Whether everything that the game would use as an index is in range.
bool save_IsSound(const SaveObjectRecord& record);

// Without an object it finds the one with the record's id, if there is one.
void save_RestoreObject(const SaveObjectRecord& record, WorldObject* object);

std::vector<SaveThrownRecord> save_WriteSpecialObjects();
void save_ReadSpecialObjects(std::span<const SaveThrownRecord> records);

void save_WriteThrownRecord(ByteWriter& out, const SaveThrownRecord& record);
SaveThrownRecord save_ReadThrownRecord(ByteReader& in);
