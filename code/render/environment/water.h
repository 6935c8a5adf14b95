#pragma once

// The endless water plane. It is no mesh in the world: each frame it is laid over the screen in rows, from the horizon
// towards the viewer, and every vertex is cast onto the plane.

// Draws the side that is asked for, if the camera is on it.
void water_Render(bool fromBelow);
