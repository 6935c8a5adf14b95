#pragma once

// What a mission's renderers let go of before a device reset, and make again after it. A mission registers the pair
// with Ghw.SetDeviceCallbacks for as long as it runs.

void gsys_ReleaseDeviceObjects();
void gsys_RestoreDeviceObjects();
