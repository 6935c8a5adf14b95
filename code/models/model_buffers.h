#pragma once

// Packs the cached models into shared vertex and index buffers.

void model_CreateVertexBuffers();
void model_ReleaseVertexBuffers();

// Around a loss of the device.
void gpm_ReleaseDeviceObjects();
void gpm_RestoreDeviceObjects();
