#pragma once

// The passes over the objects that a mission's start makes once they are loaded.

#include "core/base/flags.h"
#include "world/zone_ref.h"

enum class VolumeFlag : std::uint32_t;
struct WorldObject;

// Loads the models of the types in use, and gives every object its own with its health and animation.
void gameloop_EnableItemTypes();

// Names the flags, the bases and the objectives.
void gameloop_SetObjectLabels();

// Numbers the rooms of all buildings.
void gameloop_NumberZoneFaces();
Flags<VolumeFlag> gameloop_ZoneFlags(ZoneRef zone);

// Lifts the characters clear of the ground, snaps objects into place and couples the trains.
void gameloop_PrepareHostObjects();
void gameloop_SnapToNearestVertex(WorldObject& object);

void gameloop_AttachAllEffects();
void gameloop_AttachObjectEffect(WorldObject& object);
void gameloop_AttachAllLights();
