#pragma once

// What the computer's soldiers decide. Their thinks call these; turning and moving are the thinks' own.

#include "characters/soldier.h"
#include "models/bonefile.h"

// Every pump. Each sees for itself whether a decision is due, and ends one with org_RequestAnimation.
void org_DecideOrg0(WorldObject& soldier);
void org_DecideOrg1(WorldObject& soldier);

// The shots and strikes among an animation's events, every second pump.
void org_RunWeaponEvents(WorldObject& soldier, SoldierKind kind, Flags<AnimEvent> events);

// After an independent soldier's ground step, which meant to take it to that place.
void org_TestBlocked(WorldObject& soldier, const FixedVec3& intended);

// An independent soldier's time as a corpse is over: it rises again, or is deleted.
void org_Respawn(WorldObject& soldier);
