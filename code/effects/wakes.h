#pragma once

// The rings that rotors stir on water, and a vertex ring that other small drawings borrow.

#include "platform/gpu/types.h"

#include <span>

// In the space of the current world transform.
struct UserVertex {
    static constexpr gpu::VertexFormat kFormat = 0x2C2;
    platform::Vec3 position;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    platform::Vec2 uv0;
    platform::Vec2 uv1;
};

// With the current material and transforms.
void gsys_DrawVertices(gpu::Primitive type, std::span<const UserVertex> vertices);

// The disc mesh and the ring.
void wake_ReleaseDeviceObjects();
void wake_RestoreDeviceObjects();

void wake_TickMarks();

void wake_DrawAll();

void wake_LoadTextures();
void wake_Free();
