#pragma once

// Draws the objects, the water and the effects of a view.

// What the water mirrors, for the current view.
void world_RenderReflected();

struct ViewVolume;

void world_RenderView(ViewVolume& view);
