#pragma once

// The player's controls on foot, and the first-person view.

#include "core/input/mouse.h"
#include "world/object_hooks.h"

bool player_HandleCommand(const Command& command);
void player_HandleMoveKeys();
bool player_GetEyePoint(WorldObject& object, PosAngles& eye);
void player_UpdateViewWeaponMatrix();

void player_DrawViewWeapon();
void player_DrawScopeOverlay();
int player_GetScopeZoom();
int player_GetSightZoom();

void player_HandleKey(MouseEvent event, Flags<MouseButton> buttons);
