#pragma once

// Particle effects.

// Around a loss of the device.
void ptcl_ReleaseDeviceObjects();
void ptcl_RestoreDeviceObjects();
