#pragma once

// What becomes of a destroyed vehicle: pieces fly off its husk, which burns, and falls or sinks as its unit type says.

#include "world/object_hooks.h"

// Null is allowed.
void wreck_KillObject(WorldObject* object);

// Throws the husk's parts about and gives the object the update, which may be null, as its think. An object without a
// husk, or one that shows it already, only sets off the blast.
void wreck_DefaultDeath(WorldObject& object, ThinkFn update);

// The death sound, and the fire and smoke at the husk's points.
void wreck_StartEffects(WorldObject& object);

// Every pump while the wreck moves.
void wreck_TrackDeadEffects(WorldObject& object);

// The wreck has come to rest.
void wreck_StopObject(WorldObject& object);

// A saved game keeps no think and no wreck words. A sinking ship's list goes into the turn rates of its copy for the
// save, which its wreck does not use, and a restored wreck takes up its update where the saved state leaves it, or
// rests.
void wreck_KeepListInTurnRates(WorldObject& copy);
void wreck_Resume(WorldObject& object);
