#pragma once

// Fills the world from a mission file, and sets each object up once its models are loaded.

#include "core/base/bytes.h"
#include "world/mission_header.h"
#include "world/mission_record.h"

#include <optional>
#include <string_view>

struct ModelObject;
struct TextTable;
struct UnitState;
struct WorldObject;

enum class MissionSource { FileLayer, Disk };

void mission_ResetWorld();

// Only this very version, and from the archives first.
std::optional<MissionHeader> mission_ReadHeader(std::string_view fileName);

// Makes the file's header the current one, and warns of counts that do not fit the arrays.
bool mission_CheckFile(std::string_view fileName, MissionSource source);

// A missing or damaged file leaves the world empty.
bool mission_LoadFile(std::string_view fileName, MissionSource source);
bool mission_LoadBytes(ByteSpan file);

// The slot stays empty for a record that this game leaves out.
void mission_CreateObject(WorldObject& slot, const MissionRecord& record, const TextTable* missionTexts);

void mission_InitObjects();

// Finds the model's named points, and works out the object's bounds, matrix, signatures and shadow.
void obj_InitModelPoints(WorldObject& object);

// Sets the object's centre and bounding radius from a model's box.
void obj_ComputeBounds(WorldObject& object, const ModelObject& model);

// The 1-based number of a named point; 0 when there is no such point or no model.
std::uint8_t obj_FindPointNumber(const ModelObject* model, std::string_view name);

// Gives the object a fresh unit state with a squad member. Null when the pool is used up.
UnitState* obj_CreateAIMember(WorldObject& object);
