#pragma once

// Rockets, missiles, artillery and flares.

#include "world/object_hooks.h"

void ordnance_Periodic(WorldObject& object, HookReason reason);
bool ordnance_SerializeState(NetStateContext& context);

void ordnance_RocketInit(WorldObject& round);
void ordnance_StingerInit(WorldObject& round);
void ordnance_ArtyInit(WorldObject& round);
void ordnance_AirFlareInit(WorldObject& round);
void ordnance_GroundFlareInit(WorldObject& round);

void ordnance_RocketControl(WorldObject& round);
void ordnance_StingerControl(WorldObject& round);
void ordnance_HellfireControl(WorldObject& round);
void ordnance_ArtyControl(WorldObject& round);
void ordnance_AirFlareControl(WorldObject& round);
void ordnance_GroundFlareControl(WorldObject& round);

// Which of its two kinds of ammunition the computer uses against a player.
constexpr int kPlainAmmoVariant = 1;
constexpr int kAdvancedAmmoVariant = 2;
int ordnance_PickAIAmmoVariant();

// Whether there is a wingman to give orders to.
bool wingman_IsAvailable();
