#pragma once

// What becomes of a round that has hit something, and of what it hit.

#include "weapons/blasts.h"

struct RoundTrace;

// Damage, and word of it to the mission and the server. True when the round is stopped.
bool rounds_ApplyHit(WorldObject& round, WorldObject& target, const RoundTrace& trace);

// Takes that much of the round's energy; one that has no more ends.
void rounds_Penetrate(Fixed resistance, WorldObject& round);

void rounds_HitGround(WorldObject& round, const FixedVec3& point);
void rounds_HitObject(WorldObject& round, const FixedVec3& point, WorldObject& target, const RoundTrace& trace);
void rounds_HitCharacter(WorldObject& round, const FixedVec3& point, WorldObject& target, const RoundTrace& trace);
void rounds_HitWater(WorldObject& round, const FixedVec3& point, const FixedVec3& direction);

// The sound of a near miss.
void rounds_PlayFlyBy(const RoundTrace& trace, const WorldObject& round);

// What a round with impact damage has struck is spared its blast.
void rounds_QueueBlastOf(const WorldObject& round, WorldObject* struck);

// Health goes no lower than the least that it can hold.
void rounds_TakeHealth(WorldObject& object, int damage);

// Armour lets nothing through below its value, and nothing at all when it is -1.
int rounds_DamageThrough(int armour, int damage, const WorldObject& object);

void rounds_MarkPartLost(WorldObject& object, int part);
