#pragma once

// The world as the water mirrors it, drawn from a camera under the surface into a render target. Only at the two
// higher water qualities. Call outside a scene; the mirrored view stays the current one.

struct PosAngles;

struct ViewCamera;

// For the player's camera, unless the ground hides the water from the main view, whose ground is to be drawn when
// `groundDrawn`.
void water_UpdateReflection(const ViewCamera& mainView, bool groundDrawn);

void water_RenderReflection(const PosAngles& camera);
