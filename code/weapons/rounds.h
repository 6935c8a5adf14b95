#pragma once

// Whatever weapons let fly.

#include "core/base/fixed_matrix.h"

struct WorldObject;

void rounds_UpdateAll();
int rounds_SpawnFragment(const PosAngles& launch, WorldObject* owner, int speed);
WorldObject* rounds_FindById(int id);
bool rounds_IsAirFlare(const WorldObject* object);

void rounds_Clear();

// Applies drag and wind.
void rounds_StepVelocity(WorldObject& round);
