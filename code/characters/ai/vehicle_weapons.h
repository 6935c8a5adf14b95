#pragma once

// How computer-driven vehicles aim and fire their two weapons, drop flares, and carry turrets that are objects of their
// own.

struct AIBlock;
struct AIWeapon;
struct PosAngles;
struct WorldObject;

// The ammunition that the code knows by name is looked up once a mission.
void ai_CacheAmmunition();
void ai_ForgetAmmunition();

// The first of the weapons that turns, or null.
AIWeapon* ai_TurretWeapon(AIBlock& pilot);

// Whether a weapon that has rounds can see the target.
bool ai_TargetInSight(const AIBlock& pilot);

// Turns the weapon toward the target, and gives where its shot would start and go. False while it cannot fire. A burst
// that is continuing does not look for obstacles.
bool ai_AimWeapon(AIBlock& pilot, AIWeapon& weapon, PosAngles& launch, bool continuing);

// Shows the turret to the model, in the registers of the vehicle's kind.
void ai_SetGunRegisters(const AIBlock& pilot);

// With a target: at a combat tick, and in the pumps between two of them.
void ai_DecideToFire(AIBlock& pilot);
void ai_ContinueBurst(AIBlock& pilot);

void ai_LaunchFlares(AIBlock& pilot);

// The items that share the vehicle's link id go to its nearest "agun" points, and the think then carries them.
void ai_AttachTurrets(WorldObject& vehicle);
void ai_TurretThink(WorldObject& vehicle);
