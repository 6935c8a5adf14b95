#pragma once

// The views through the rifle scope and the night-vision goggles. Each is drawn into a texture before the frame's scene
// is begun, and put on the screen inside it.

#include "core/base/fixed_matrix.h"

// The render targets: at a mission's start, and around a loss of the device.
void scope_Init();
void scope_RestoreDeviceObjects();
void scope_ReleaseDeviceObjects();

// The materials, for one mission.
void scope_CreateShaders();
void scope_Free();

// Whether the player is looking through a scope or along sights.
bool scope_IsViewAllowed();

struct ScopeScene {
    PosAngles camera;
    Fixed fieldOfView = 0;
    float scaleY = 1;
    bool withWeapon = false;
    std::uint32_t tint = 0; // Blended over the picture.
};

void scope_RenderSceneToTarget(const ScopeScene& scene);

// The scope. The second leaves its narrow view as the current one, for the HUD.
void scope_RenderZoomView();
void scope_DrawOverlay();

// The goggles.
void scope_RenderGoggleView();
void scope_DrawViewToScreen();
