#pragma once

// The shadows that objects cast on the ground.

// Around a loss of the device.
void shadow_ReleaseDeviceObjects();
void shadow_RestoreDeviceObjects();
