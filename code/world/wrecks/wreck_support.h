#pragma once

// What the kinds of wreck share among themselves.

#include "audio/global_sets.h"
#include "world/destruction.h"
#include "world/effects_link.h"

// Wrecks and their pieces fall twice as fast as other things.
constexpr Fixed kWreckGravity = 2 * kGravity;
constexpr int kScorchImpact = 7;

// A slot holds a running effect, and empties itself when that ends.
void wreck_Keep(EffectInstance*& slot, EffectInstance* effect);
void wreck_Release(EffectInstance*& slot);

FixedVec3 wreck_AtSurface(const FixedVec3& point);
bool wreck_IsUnderWater(const FixedVec3& point);
void wreck_Play(GlobalSetName sound, const WorldObject& wreck);

// On the host only. The owner may be null.
void wreck_QueueBlast(const FixedVec3& point, WorldObject* owner);

// One pump of falling through air or settling through water. True when it has just gone under.
bool wreck_Fall(FixedVec3& position, FixedVec3& velocity);

void wreck_ClearThinks(WorldObject& wreck);

// Returns the mask of the husk's parts that flew.
std::uint32_t wreck_LaunchPieces(WorldObject& wreck);

// Boats, small ships, ships that sink and ships that stay afloat. A start runs after the default death.
void wreck_StartType5(WorldObject& boat);
void wreck_StartType6(WorldObject& ship);
void wreck_StartType7(WorldObject& ship);
void wreck_StartType8(WorldObject& ship);
void wreck_UpdateType5(WorldObject& boat);
void wreck_UpdateType6(WorldObject& ship);
void wreck_UpdateType7(WorldObject& ship);
void wreck_UpdateType8(WorldObject& ship);

// For a wreck that a saved game brings back: what the save does not hold is worked out, and false means it lay still.
bool wreck_ResumeType5(WorldObject& boat);
bool wreck_ResumeType6(WorldObject& ship);
bool wreck_ResumeType7(WorldObject& ship);
bool wreck_ResumeType8(WorldObject& ship);

// The smoke and the later explosions of a large ship's parts. One that sinks is heard to burn, and spills burning oil.
enum class ShipFate { Sinks, StaysAfloat };
void wreck_UpdatePartSmoke(WorldObject& ship, ShipFate fate);

// Bit i of the mask's high half stands for i steps ahead of the position, and of its low half for i + 1 steps astern.
void wreck_EffectsAlongHull(WorldObject& ship, std::string_view effect, Fixed spacing, std::uint32_t mask,
                            Fixed height);
