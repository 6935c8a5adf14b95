#pragma once

// The steps that the controllers of aircraft, ground vehicles and boats have in common.

#include "characters/ai/ai_block.h"
#include "characters/bearings.h"
#include "world/world_object.h"

constexpr Angle kTurretStep = 34636833;
constexpr Angle kMostPitch = 0x28000000; // 56.25 degrees.

// What drag leaves of a speed: that many 256ths.
constexpr Fixed motion_Keep(Fixed speed, int share)
{
    return fixed_Share(speed * share, 8);
}

// Within the limit either way.
constexpr std::int32_t motion_Limit(std::int32_t value, std::int32_t limit)
{
    return std::min(std::max(value, -limit), limit);
}

// A jolt that depends only on the place, so that a run repeats.
constexpr std::int32_t motion_Roughness(const FixedVec3& place, std::int32_t pattern)
{
    return (place.x + place.y) * 16384 ^ pattern;
}

// Notes where the vehicle was. Null for one without a pilot, which stays there.
AIBlock* motion_Begin(WorldObject& vehicle);

// Whether this is the one pump in that many in which this vehicle does some slow work.
bool motion_IsDue(const WorldObject& vehicle, int period, int offset = 0);

// The turn of this pump toward the goal, within the profile's rate.
Angle motion_TurnRate(const AIBlock& pilot, Angle wanted);

// The angle from the way it moves to the way it points.
SinCos motion_Slip(const WorldObject& vehicle);

// A vehicle that is to stand still does so once it is slow enough.
void motion_ApplyDrag(AIBlock& pilot, int share);

void motion_TurnTurret(AIBlock& pilot, Angle step);

// Away from something within reach, by 1 / 2^shift of the overlap.
FixedVec3 motion_PushFrom(const WorldObject& vehicle, const WorldObject& other, Fixed reach, int shift);
bool motion_IsObstacle(const WorldObject& vehicle, const WorldObject& other);

// Keeps one of the item's loop sounds going.
void motion_KeepSounding(WorldObject& vehicle, int loop, Fixed pitch, int volume);
void motion_SoundEngine(WorldObject& vehicle, Fixed speed);

// All that a client does.
void motion_Glide(AIBlock& pilot);
