#pragma once

// The views through the rifle scope and the night-vision goggles.

// Around a loss of the device.
void scope_ReleaseDeviceObjects();
void scope_RestoreDeviceObjects();
