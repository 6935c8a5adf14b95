#pragma once

// The sky: a shallow dome of two drifting cloud layers that follows the camera.

void skydome_Construct();

void skydome_LoadMaps();
void skydome_ReleaseMaps();

void skydome_RestoreDeviceObjects();
void skydome_Release();
void skydome_BuildMesh();

// The height of the apex in units.
void skydome_SetHeight(float height);

// Draws the dome around the current view's camera.
void skydome_DrawView();

// The same, behind all that the view has drawn so far: the dome takes the farthest depth and only the pixels still
// clear, so that what the ground and the objects hide of it is never shaded.
void skydome_DrawBehind();
