#pragma once

// The water's textures, materials and vertex ring.

// Around a loss of the device.
void water_ReleaseDeviceObjects();
void water_RestoreDeviceObjects();

void water_Init();
void water_Free();
void water_CreateReflectionTarget();
void water_FreeReflectionTarget();
