#pragma once

// The small map of the HUD.

struct WorldObject;

// Takes an object that is being deleted off the list of tracked missiles.
void hud_UntrackObject(const WorldObject& object);
