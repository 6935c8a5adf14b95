#pragma once

// Whether the ground hides all the water that a view could show, so that neither the water nor its reflection need be
// drawn for it. The answer errs towards drawing: "hidden" is given only when every ray of the view that could meet the
// water first meets ground that the view is sure to draw.

struct ViewCamera;

struct ViewVolume;

// For a view whose ground is drawn as a prepared view draws it, before that view is prepared. Decodes the ground that
// the view will draw and that is not cached yet, as preparing it would.
bool water_IsHiddenByGround(const ViewCamera& camera);

// Remembers the frame's main view when the ground hides the water from it, and forgets it otherwise.
void water_NoteMainView(const ViewCamera& camera, bool hidden);

// True for the main view noted, once its ground has been drawn whole.
bool water_IsHiddenFrom(const ViewVolume& view);
