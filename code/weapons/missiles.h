#pragma once

// What the guided missiles share with the other ordnance and with the gunship's aiming.

#include "core/base/fixed.h"

struct AmmoDef;
struct WorldObject;

// The parts of a round's state record, by which the host keeps its clients' missiles on course.
enum class MissileNews { Detonate = 4, LockLost = 5, Locked = 6, Phase = 7, Decoyed = 8, KeepAlive = 9 };

// Only the host of a multiplayer game sends anything.
void ordnance_SendState(WorldObject& round, MissileNews news);

// Turns the round toward its target as fast as its ammunition can, and points its velocity the new way.
void ordnance_Steer(WorldObject& round, Angle pitchError, Angle yawError, Fixed speed);

// The best source of heat in front of the round, which may be a flare.
WorldObject* ordnance_SeekTarget(WorldObject& round);

// How far a target moves while a round is on its way there.
FixedVec3 ordnance_LeadOffset(const FixedVec3& from, const FixedVec3& targetVelocity, const FixedVec3& to,
                              const AmmoDef& ammunition);
