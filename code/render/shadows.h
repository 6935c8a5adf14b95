#pragma once

// The shadows that objects cast on the ground.

#include <cstdint>

struct WorldObject;

// Around a loss of the device.
void shadow_ReleaseDeviceObjects();
void shadow_RestoreDeviceObjects();

enum class ShadowKind { Blob = 0, Projected = 1 };

// Whether the player's settings ask for shadows.
bool shadow_IsEnabled();

// The handle is 0 when there is no room.
std::uint16_t shadow_AddCaster(WorldObject& object, ShadowKind kind);
void shadow_UpdateCaster(std::uint16_t handle, WorldObject& object);
void shadow_RemoveCaster(WorldObject& object);

void shadow_Reset();
