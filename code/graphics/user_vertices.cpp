/*
 * Draws small sets of vertices that a caller has just put together: they are copied into a ring
 * buffer on the device and drawn from there at once. The ring has to be created before it can hold
 * anything, and gsys_ReleaseUserRing gives it back.
 */
#include "graphics/user_vertices.h"

#include "graphics/brelk/ghw.h"
#include "graphics/brelk/ring_buffers.h"

#include <algorithm>

namespace {

constexpr int kUserRingVertices = 1024;

GDynBuffer userRing;

} // namespace

void gsys_DrawVertices(gpu::Primitive type, std::span<const UserVertex> vertices)
{
    const int primitives = gpu::primitiveCount(type, int(vertices.size()));
    if (primitives == 0)
        return;
    // Without a lock the drawing is dropped.
    if (const auto lock = userRing.Lock<UserVertex>(int(vertices.size()))) {
        std::ranges::copy(vertices, lock.elements.begin());
        userRing.Unlock();
        userRing.Bind();
        Ghw.GetDevice()->draw(type, lock.first, primitives);
    }
}

void gsys_DrawFan(std::span<const UserVertex> vertices)
{
    gsys_DrawVertices(gpu::Primitive::TriangleFan, vertices);
}

void gsys_CreateUserRing()
{
    userRing.Create(UserVertex::kFormat, sizeof(UserVertex), kUserRingVertices);
}

void gsys_ReleaseUserRing()
{
    userRing.Release();
}
