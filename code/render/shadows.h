#pragma once

// The shadows that objects cast on the ground. Each is a picture laid on a small grid that follows the terrain under
// its caster: the item's own blob, or the model's silhouette as seen from the light. Only the casters nearest to the
// camera get a grid, and fewer still a silhouette.

#include "core/base/fixed.h"
#include "world/render_link.h"

#include <cstdint>

struct ViewCamera;
struct WorldObject;

// Whether the player's settings asked for shadows when the mission started.
bool shadow_IsEnabled();

void shadow_Reset();

// The handle is 0 when there is no room. Removing a caster makes none before the next reset.
std::uint16_t shadow_AddCaster(WorldObject& object, ShadowKind kind);
void shadow_UpdateCaster(std::uint16_t handle, WorldObject& object);
void shadow_RemoveCaster(WorldObject& object);

// Once a frame, outside a scene: hands out the grids and targets, and then draws the silhouettes that are due.
void shadow_SortCasters();
void shadow_PrepareFrame(bool enabled);

// Around a frame that is drawn unseen: afterwards the casters hold the grids and targets they held before, and the
// turns of their silhouettes go on as if that frame had not been drawn.
void shadow_HoldSchedule();
void shadow_ResumeSchedule();

// Tells the next shadow_PrepareFrame that this camera's view is the only one of the frame to show shadows, so that a
// silhouette whose grid lies outside it need not be drawn. It is drawn as soon as its grid comes into view.
void shadow_NoteOnlyView(const ViewCamera& camera);

// After the ground of each view.
void shadow_RenderAll();

// Whether a grid that shadow_RenderAll would draw reaches into the given square of the map (16.16 units). A grid
// floats a little above the ground, so it darkens whatever stands in it and is drawn before it.
bool shadow_ReachesSquare(Fixed centreX, Fixed centreY, Fixed halfSide);

void shadow_CreateRampTexture();
void shadow_CreateTargets();
void shadow_ReleaseTargets();

// At the start and the end of a mission, and around a loss of the device.
void shadow_RestoreDeviceObjects();
void shadow_ReleaseDeviceObjects();
