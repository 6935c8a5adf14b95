#pragma once

// A ring of vertices that small drawings fill and draw at once. It lives while a mission's device objects do.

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

void gsys_CreateUserRing();
void gsys_ReleaseUserRing();
