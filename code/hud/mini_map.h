#pragma once

// The small map of the HUD.

struct WorldObject;

// Takes an object that is being deleted off the list of tracked missiles.
void hud_UntrackObject(const WorldObject& object);

struct WorldObject;

// A missile that is after the player, for this frame.
void hud_TrackObject(WorldObject& object);
