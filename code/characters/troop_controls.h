#pragma once

// The player's controls on foot, and the first-person view.

#include "world/object_hooks.h"

bool player_HandleCommand(const Command& command);
void player_HandleMoveKeys();
bool player_GetEyePoint(WorldObject& object, PosAngles& eye);
void player_UpdateViewWeaponMatrix();
