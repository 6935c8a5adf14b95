#pragma once

// The marks that hits leave on objects and on the ground.

// Around a loss of the device.
void scar_ReleaseDeviceObjects();
void scar_RestoreDeviceObjects();
