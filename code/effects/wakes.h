#pragma once

// The rings that rotors stir on water, and a vertex ring that other small drawings borrow.

#include "core/base/fixed.h"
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

// With the current material and transforms. Outside a mission they draw nothing.
void gsys_DrawVertices(gpu::Primitive type, std::span<const UserVertex> vertices);
void gsys_DrawFan(std::span<const UserVertex> vertices);

struct WakeMark {
    Fixed x = 0;
    Fixed y = 0;
    int age = 0;
    float strength = 0;
    float alpha = 0;
};

std::span<const WakeMark> wake_Marks();

// The strength is 0..1. A mark fades in and out within half a second.
void wake_Add(Fixed x, Fixed y, float strength);
void wake_TickMarks();
void wake_DrawAll();

void wake_LoadTextures();
void wake_Free();

// The disc mesh and the ring.
void wake_ReleaseDeviceObjects();
void wake_RestoreDeviceObjects();
