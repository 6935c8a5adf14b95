#pragma once

// Runs every object once each pump.

struct WorldObject;

// Finds the rooms that the object is in.
void obj_UpdateIndoorState(WorldObject& object);
