#pragma once

// The steps that the three soldier thinks share: dying, lying on the ground, being carried, sliding, footsteps and
// falling.

#include "characters/soldier.h"
#include "models/animmap.h"
#include "world/world_object.h"

#include <optional>

// Above this height over its support a soldier is falling.
constexpr Fixed kFallHeight = 0xF000;
constexpr Fixed kTerminalFallSpeed = -0x4000;

// One pump of animation, with its travel turned into the world's axes.
struct BodyStep {
    FixedVec3 travel;
    Fixed stepHeight = 0;
    Fixed bodyHeight = 0;
    Flags<AnimEvent> events;
};

void body_BeginThink(WorldObject& soldier);

// Without waiting, and with nothing queued.
void body_PlayNow(WorldObject& soldier, AnimId animation);

// Picks the death of somebody whom nothing struck, and tells the class.
void body_ChoosePlainDeath(WorldObject& soldier);

// Dies when the health is gone. True in the pump in which the corpse's time runs out.
bool body_UpdateDeath(WorldObject& soldier, SoldierKind kind);

void body_Straighten(WorldObject& soldier);
void body_EaseTilt(WorldObject& soldier);
void body_LieOnGround(WorldObject& soldier, SoldierKind kind);
void body_RideCarrier(WorldObject& soldier);

// Gives the way downhill, in one pump, while the ground is too steep to stand on.
std::optional<FixedVec3> body_Slide(WorldObject& soldier);

// A sprint takes two steps of the animation.
BodyStep body_StepAnimation(WorldObject& soldier, bool sprinting = false);
void body_PlayEventSounds(WorldObject& soldier, SoldierKind kind, const BodyStep& step);

void body_ApplyFriction(WorldObject& soldier);
void body_ApplyGravity(WorldObject& soldier, int pumps = 1);

// Collides, and stands the soldier on whatever it has sunk into. The result is its height above that, before.
Fixed body_TouchGround(WorldObject& soldier, const BodyStep& step);
void body_Land(WorldObject& soldier);
