#pragma once

// The views through the rifle scope and the night-vision goggles.

// Around a loss of the device.
void scope_ReleaseDeviceObjects();
void scope_RestoreDeviceObjects();

void scope_Init();
void scope_CreateShaders();
void scope_Free();
bool scope_IsViewAllowed();
void scope_RenderZoomView();
void scope_RenderGoggleView();
void scope_DrawOverlay();
void scope_DrawViewToScreen();
