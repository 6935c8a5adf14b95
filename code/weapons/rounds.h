#pragma once

// Whatever weapons let fly.

#include "core/base/fixed_matrix.h"

#include <span>

struct WorldObject;

void rounds_UpdateAll();
int rounds_SpawnFragment(const PosAngles& launch, WorldObject* owner, int speed);
WorldObject* rounds_FindById(int id);
bool rounds_IsAirFlare(const WorldObject* object);

void rounds_Clear();

// Applies drag and wind.
void rounds_StepVelocity(WorldObject& round);

WorldObject* rounds_Spawn(const PosAngles& launch, WorldObject* owner, int ammoIndex);
FixedVec3 rounds_VelocityAlong(Angle heading, Angle pitch, Fixed speed);

// The id that the next round takes, when another machine has named it.
constexpr int kNoRoundId = 0xFFFF;
extern int net_OverrideRoundId;

// Every record; those that are in flight are inList.
std::span<WorldObject> rounds_GetTable();
