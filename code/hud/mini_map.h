#pragma once

// The round map of the HUD, which turns with the player. A ring inside its rim warns of homing missiles, and a pointer
// shows the way to the objective.

#include "graphics/brelk/screen_types.h"

struct WorldObject;

// In a rectangle of the virtual screen. With the disc, whatever lies outside the circle is masked.
void hud_DrawSpinMap(GhwRect area, bool withDisc);

// Under the current map view; the window is in pixels.
void hud_DrawMapIcon(const WorldObject& object, const GhwRect& window);
void hud_DrawThreatRing(GhwPoint centre, int radius);

// A missile that is after the player, for this frame.
void hud_TrackObject(const WorldObject& object);

// For an object that is being deleted.
void hud_UntrackObject(const WorldObject& object);
void hud_ClearTrackedObjects();
