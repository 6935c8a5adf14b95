#pragma once

// The player's controls on foot, and the first-person view of the weapon.

#include "core/input/mouse.h"
#include "world/object_hooks.h"

struct WeaponSlot;

// Settings that only commands change. They last from mission to mission.
struct TroopSettings {
    int scopeScale = 128; // Up to 511.
    bool displaySwitch = false;
};
extern TroopSettings player_TroopSettings;

// The three input functions of "troop".
bool player_HandleCommand(const Command& command);
void player_HandleMoveKeys();
bool player_GetEyePoint(WorldObject& object, PosAngles& eye);

// The mouse handler during a mission.
void player_HandleKey(MouseEvent event, Flags<MouseButton> buttons);

// Where a shot starts, and which way. Without a slot or a mounted gun, the pose is left alone.
void weapon_GetLaunchPoint(PosAngles& launch, WorldObject& holder, const WeaponSlot* slot);

void player_UpdateViewWeaponMatrix();
// The view weapon's matrix as it is when raised: the aim holds still while a weapon is changed.
FixedMatrix player_GetAimMatrix();
void player_DrawViewWeapon();

// For a picture that is going to be shown stretched upward by that factor.
void player_DrawFirstPersonWeapon(float scaleY);
void player_DrawScopeOverlay();

bool player_IsWeaponVisible(const WorldObject* holder);

// The zoom, when the current weapon has a scope, or iron sights; else 0.
int player_GetScopeZoom();
int player_GetSightZoom();
