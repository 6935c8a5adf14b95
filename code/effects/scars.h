#pragma once

// The marks that hits leave on objects and on the ground.

struct WorldObject;

// Around a loss of the device.
void scar_ReleaseDeviceObjects();
void scar_RestoreDeviceObjects();

// Returns how many decals it had.
int scar_RemoveObject(WorldObject& object);

void scar_Init();
void scar_Reset();
void scar_LoadTextures();
void scar_MarkBuffersDirty();
