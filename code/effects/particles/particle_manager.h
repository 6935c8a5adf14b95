#pragma once

// Particle effects.

// Around a loss of the device.
#include <cstdint>

void ptcl_ReleaseDeviceObjects();
void ptcl_RestoreDeviceObjects();

void ptcl_Init(std::uint32_t scrambleKey);
void ptcl_PrepareLevel();
void ptcl_Tick();
void ptcl_RemoveAllEffects();
void ptcl_ReleaseGraphics();

void ptcl_ToggleDisplay();

// Draws the particles of the current view, enlarged by its scale.
void ptcl_Render();
void ptcl_SetViewScale(float scale);
