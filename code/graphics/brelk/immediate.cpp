/*
 * Draws screen-space primitives by copying them into shared vertex and index rings and drawing
 * from the place where they landed. When a ring cannot take a batch, the same call draws straight
 * from the caller's memory instead. Quads and lines are turned into vertices and passed to
 * DrawPrimitives, and lines also read and advance the shared pen.
 */
#include "graphics/brelk/immediate.h"

#include "graphics/brelk/front_end.h"
#include "graphics/brelk/ghw.h"
#include "graphics/brelk/ring_buffers.h"

#include <algorithm>

namespace {

using gpu::Primitive;

constexpr int kRingVertices = 1600;
constexpr int kRingIndices = 8192;
// Used for the ring and for draws from caller memory alike, so both read vertices with the same
// layout.
constexpr int kStride = sizeof(GhwScreenVertex);

struct ImmediateRings {
    GDynBuffer vertices;
    GDynIndexBuffer indices;
};

ImmediateRings rings;

// The place of the first one in the ring; nothing when the ring cannot take them.
std::optional<int> pushVertices(std::span<const GhwScreenVertex> vertices)
{
    const auto lock = rings.vertices.Lock<GhwScreenVertex>(int(vertices.size()));
    if (!lock)
        return std::nullopt;
    std::copy(vertices.begin(), vertices.end(), lock.elements.begin());
    // The copy is finished and unlocked before the caller issues its draw.
    rings.vertices.Unlock();
    return lock.first;
}

// Works as pushVertices does, with the indices copied unchanged.
std::optional<int> pushIndices(std::span<const std::uint16_t> indices)
{
    const auto lock = rings.indices.Lock(int(indices.size()));
    if (!lock)
        return std::nullopt;
    std::copy(indices.begin(), indices.end(), lock.elements.begin());
    rings.indices.Unlock();
    return lock.first;
}

// Depth and colour come from the pen at the time of drawing. DrawLinePt passes u as 0 and 1, so a
// textured pen material spans the line once, whatever its length.
GhwScreenVertex lineVertex(GhwPoint point, float u)
{
    return {.x = brelk_LineCoordinate(point.x),
            .y = brelk_LineCoordinate(point.y),
            .z = brelk_Pen.depth,
            .diffuse = brelk_Pen.color,
            .u = u};
}

} // namespace

void brelk_CreateImmediateRings()
{
    rings.vertices.Create(GhwScreenVertex::kFormat, kStride, kRingVertices);
    rings.indices.Create(kRingIndices);
}

void brelk_ReleaseImmediateRings()
{
    rings.vertices.Release();
    rings.indices.Release();
}

void brelk_RestartImmediateRings()
{
    rings.vertices.Restart();
    rings.indices.Restart();
}

GhwResult GhwLibrary::DrawPrimitives(Primitive type, Vertices vertices)
{
    gpu::Device* device = GetDevice();
    if (!device)
        return GhwResult::NotOpen;
    const int count = gpu::primitiveCount(type, int(vertices.size()));
    // Too few vertices for one primitive, such as two for a triangle strip, count as success with
    // nothing drawn.
    if (count <= 0)
        return GhwResult::Ok;
    if (const std::optional<int> first = pushVertices(vertices)) {
        rings.vertices.Bind();
        return brelk_ResultOf(device->draw(type, *first, count));
    }
    // This path does not bind the ring, so it sets the vertex format itself.
    device->setVertexFormat(GhwScreenVertex::kFormat);
    return brelk_ResultOf(device->drawUser(type, count, std::as_bytes(vertices), kStride));
}

GhwResult GhwLibrary::DrawIndexedPrimitives(Primitive type, Vertices vertices, std::span<const std::uint16_t> indices)
{
    gpu::Device* device = GetDevice();
    if (!device)
        return GhwResult::NotOpen;
    const int count = gpu::primitiveCount(type, int(indices.size()));
    // Line types are also accepted without drawing anything.
    if (count <= 0 || type == Primitive::LineList || type == Primitive::LineStrip)
        return GhwResult::Ok;
    const std::optional<int> firstVertex = pushVertices(vertices);
    // Indices are pushed only once the vertices are in. If either push fails, the whole batch is
    // drawn from the caller's memory.
    if (const std::optional<int> firstIndex = firstVertex ? pushIndices(indices) : std::nullopt) {
        rings.vertices.Bind();
        // The first vertex's place serves as the base, so indices stay relative to the caller's
        // span: with a base of 100, index 2 means ring vertex 102.
        rings.indices.Bind(*firstVertex);
        return brelk_ResultOf(device->drawIndexed(type, *firstIndex, count));
    }
    device->setVertexFormat(GhwScreenVertex::kFormat);
    return brelk_ResultOf(device->drawIndexedUser(type, count, indices, std::as_bytes(vertices), kStride));
}

void GhwLibrary::DrawQuad(const GhwRectF& texture, const GhwRectF& screen)
{
    // Strip order, top pair and then bottom pair. Going round the outline instead would make the
    // triangles overlap and leave a gap.
    const GhwScreenVertex corners[] = {
        brelk_QuadVertex(screen.x1, screen.y1, texture.x1, texture.y1),
        brelk_QuadVertex(screen.x2, screen.y1, texture.x2, texture.y1),
        brelk_QuadVertex(screen.x1, screen.y2, texture.x1, texture.y2),
        brelk_QuadVertex(screen.x2, screen.y2, texture.x2, texture.y2),
    };
    DrawPrimitives(Primitive::TriangleStrip, corners);
}

void GhwLibrary::DrawLinePt(GhwPoint from, GhwPoint to)
{
    // The material chosen here stays set after the line is drawn.
    if (brelk_Pen.material)
        SetMaterial(brelk_Pen.material);
    else
        SetMaterial(GetStdMaterial(StdMaterial::Opaque), kIgnoreDepth);
    const GhwScreenVertex ends[] = {lineVertex(from, 0), lineVertex(to, 1)};
    DrawPrimitives(Primitive::LineList, ends);
    // The pen moves even if the draw fails, so a following LineTo starts from the intended point.
    MoveToPt(to);
}

void GhwLibrary::DrawLine(int x1, int y1, int x2, int y2)
{
    DrawLinePt({x1, y1}, {x2, y2});
}

void GhwLibrary::MoveToPt(GhwPoint point)
{
    brelk_Pen.position = point;
}

void GhwLibrary::MoveTo(int x, int y)
{
    MoveToPt({x, y});
}

void GhwLibrary::LineToPt(GhwPoint point)
{
    // DrawLinePt moves the pen to the end, so MoveTo(0, 0), LineTo(10, 0), LineTo(10, 5) draws two
    // joined segments.
    DrawLinePt(brelk_Pen.position, point);
}

void GhwLibrary::LineTo(int x, int y)
{
    LineToPt({x, y});
}
