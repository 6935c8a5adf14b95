#pragma once

// The world as the water mirrors it, drawn from a camera under the surface into a render target. Only at the two
// higher water qualities. Call outside a scene; the mirrored view stays the current one.

struct PosAngles;

// For the player's camera.
void water_UpdateReflection();

void water_RenderReflection(const PosAngles& camera);
