#pragma once

// What a blast does to one object within its reach, by the kind of blast.

#include "weapons/blasts.h"

using BlastHandler = void (*)(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius);

// Fixed amounts of damage, which cover lessens.
void rounds_BlastRadius(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius);

// The ammunition's own damage, fading between its two radii.
void rounds_BlastFalloff(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius);

void rounds_BlastKnife(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius);
void rounds_BlastBite(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius);

// Does nothing.
void rounds_BlastMedic(WorldObject& object, const BlastEntry& blast, Fixed distance, Fixed radius);

// An objective cannot be harmed by its own team.
bool rounds_IsOwnObjective(const WorldObject& object, const BlastEntry& blast);
