#pragma once

// The flyable attack helicopter as a world object: its birth, its pump, its gear, bay doors and rotor, and its death.
// Only the local player's is flown; the others glide after what the network reports of them.

#include "core/base/fixed.h"
#include "world/object_hooks.h"

#include <cstdint>

constexpr std::uint32_t kGunshipRotorSpeed = 298261600;

// The top of the gear and bay ramps: the gear is out, the bays are shut.
constexpr std::uint16_t kRampTop = 65535;

bool heli_IsGunship(const WorldObject& object);
bool heli_IsLocal(const WorldObject& heli);

// The class that players have in this mission: the pilot's where the mission names a gunship loadout.
int heli_ClassForMission(int chosenClass);

void heli_Init(WorldObject& heli);

// Every 4 ms. Every fourth call works out a pump's motion, and each call applies a quarter of it.
void heli_Frame(WorldObject& heli);
void heli_Update(WorldObject& heli);

void heli_Periodic(WorldObject& heli, HookReason reason);
const PosAngles* heli_QueryTarget(WorldObject& heli, int mode, PosAngles* targetPose, WorldObject** target);

void heli_UpdateBays(WorldObject& heli);

// How far off heat seekers and radars pick it up.
void heli_UpdatePerformance(WorldObject& heli);

void heli_StartEngine(WorldObject& heli);
void heli_Die(WorldObject& heli);
void heli_RepairAtFarp(WorldObject& heli);

// For any player's object that has just been put at a spawn point.
void heli_ResetMotion(WorldObject& heli);

// Puts the local player's gunship into steady flight toward that height, for the epilogue.
void loadout_ResetPlayerPose(Fixed height);
