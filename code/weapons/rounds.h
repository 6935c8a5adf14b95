#pragma once

// Whatever weapons let fly: bullets, pellets, grenades, rockets and flares. Rounds are world objects in a ring of their
// own, in which the newest takes the place of the oldest.

#include "core/base/fixed_matrix.h"

#include <span>

struct WorldObject;

constexpr int kMaxRounds = 512;

// The network code sets this to the id that the next round is to have; kNoRoundId lets the round take its own.
constexpr int kNoRoundId = 0xFFFF;
extern int net_OverrideRoundId;

// Gives the last round that was made; null for an instant blast and for ammunition that does not exist.
WorldObject* rounds_Spawn(const PosAngles& launch, WorldObject* owner, int ammoIndex);

// Explosions ask for fragments, and get none.
int rounds_SpawnFragment(const PosAngles& launch, WorldObject* owner, int speed);

void rounds_Remove(WorldObject& round);
void rounds_Clear();

// Once a pump.
void rounds_UpdateAll();

// Applies drag and wind.
void rounds_StepVelocity(WorldObject& round);

// A record is a round in flight while it is `inList`.
std::span<WorldObject> rounds_GetTable();

// The round may have ended, if none in flight has that id.
WorldObject* rounds_FindById(int id);

bool rounds_IsAirFlare(const WorldObject* object);

FixedVec3 rounds_VelocityAlong(Angle heading, Angle pitch, Fixed speed);

// In 8.8, to which impacts measure speeds and distances.
int rounds_CoarseLength(const FixedVec3& v);
