#pragma once

// The player who sits at this machine: weapons, screen effects, objectives and waypoints. A dedicated server has none,
// and everything here then does nothing.

#include "core/base/fixed_matrix.h"
#include "world/local_player.h"

#include <span>
#include <string_view>

struct WorldObject;

// False when no character belongs to this process.
bool player_initPlayer();

// Whether the object is the character this process plays; false for null.
bool player_IsLocal(const WorldObject* object);

// Each once a pump.
void player_Frame();
void player_StepTowardTarget();

void player_ShakeView();

// Null without a player, a slot or a weapon in it.
WeaponDef* player_CurrentWeapon();

// These ask the current weapon to make way; the change happens when it has.
void player_SwitchToSlot(WeaponSlot* slot);
void player_NextWeapon(int direction);
void player_SelectCategory(int category); // Again for the category's next weapon.
bool player_PickupWeapon(WorldObject& object, const WorldObject& weaponObject);

// At once. With -1, or for an empty category, the first weapon there is; false when there is none.
bool player_SelectWeaponInCategory(int category);

// True when the host was asked.
bool player_TryDropWeapon(WorldObject& object);
bool player_DropWeapon(WorldObject& object);

// At a mission's end, for a mission that continues it.
void player_SaveWeaponSlots();
void player_LoadAllWeapons();
void player_RefillAmmunition();

// False when the list is full.
bool player_AddObjective(WorldObject& object);

// Moves on from a cooperative waypoint that has been reached, or whose conditions are met.
void player_AdvanceObjective();
void player_CycleObjective(int direction);
void player_CycleObjectOfType(int direction);
void player_SelectNearestFlag();
void player_NearestObjective();
void player_SelectObjective(WorldObject* object);

// The marker that was made, or null when there is no room.
WorldObject* player_ReceiveWaypoint(Fixed x, Fixed y, std::string_view name, WorldObject* sender);

void player_CycleTeammateView();
