/*
 * Cuts a triangle against the four sides of a rectangle in turn, each pass working on the polygon
 * that the last one left. The rectangle is shared state and has to be set before any clipping.
 * Corners that survive keep their index in the caller's array, and only the cuts that remain after
 * the last pass are looked up or appended there.
 */
#include "graphics/brelk/clip2d.h"

#include <bit>

namespace {

GhwRectF clipRect;

// Describes a side by member pointers, so that one routine serves all four: `across` is the
// coordinate that is tested, `along` the one that is interpolated.
struct ClipEdge {
    float GhwScreenVertex::*across;
    float GhwScreenVertex::*along;
    float value;
    bool keepsGreater;

    bool keeps(const GhwScreenVertex& vertex) const
    {
        return keepsGreater ? vertex.*across >= value : vertex.*across <= value;
    }
};

constexpr int kNewVertex = -1;

struct Corner {
    GhwScreenVertex vertex;
    int index = kNewVertex; // In the caller's array.
};

// A convex polygon gains at most one corner from each side, so a triangle ends with no more than 3
// + 4 = 7.
struct Polygon {
    std::array<Corner, kMaxClippedCorners> corners;
    int count = 0;

    // Rounding can dent a sliver, which would then cross an edge more often than a convex shape does.
    void add(const Corner& corner)
    {
        if (count < kMaxClippedCorners)
            corners[count++] = corner;
    }
};

GhwScreenVertex intersect(const GhwScreenVertex& a, const GhwScreenVertex& b, const ClipEdge& edge)
{
    // The two ends lie on different sides of the edge, so the divisor is not zero. From 90 to 110
    // with the edge at 100, t is 0.5.
    const float t = (edge.value - a.*edge.across) / (b.*edge.across - a.*edge.across);
    const auto mix = [t](float from, float to) { return (1 - t) * from + t * to; };

    GhwScreenVertex cut = a;
    // Set and not interpolated, so that rounding cannot leave the cut just outside the edge.
    cut.*edge.across = edge.value;
    cut.*edge.along = mix(a.*edge.along, b.*edge.along);
    cut.z = mix(a.z, b.z);
    cut.rhw = mix(a.rhw, b.rhw);
    // Only a coordinate times rhw is linear on the screen, hence the division by the mixed rhw,
    // which must be ready by now. Halfway from u 0, rhw 1 to u 1, rhw 0.5 this gives 0.25 / 0.75,
    // a third and not a half.
    for (const auto coordinate : {&GhwScreenVertex::u, &GhwScreenVertex::v, &GhwScreenVertex::u2, &GhwScreenVertex::v2})
        cut.*coordinate = mix(a.*coordinate * a.rhw, b.*coordinate * b.rhw) / cut.rhw;
    return cut;
}

Polygon clipToEdge(const Polygon& polygon, const ClipEdge& edge)
{
    Polygon kept;
    for (int i = 0; i < polygon.count; ++i) {
        const Corner& previous = polygon.corners[(i + polygon.count - 1) % polygon.count];
        const Corner& current = polygon.corners[i];
        // The cut goes in before the current corner, which keeps the corners in order around the
        // polygon. An empty polygon skips the loop, and with it the remainder by zero.
        if (edge.keeps(previous.vertex) != edge.keeps(current.vertex))
            kept.add({intersect(previous.vertex, current.vertex, edge)});
        if (edge.keeps(current.vertex))
            kept.add(current);
    }
    return kept;
}

Polygon brelk_ClipEdgeLeft(const Polygon& polygon)
{
    return clipToEdge(polygon, {&GhwScreenVertex::x, &GhwScreenVertex::y, clipRect.x1, true});
}

Polygon brelk_ClipEdgeRight(const Polygon& polygon)
{
    return clipToEdge(polygon, {&GhwScreenVertex::x, &GhwScreenVertex::y, clipRect.x2, false});
}

Polygon brelk_ClipEdgeTop(const Polygon& polygon)
{
    return clipToEdge(polygon, {&GhwScreenVertex::y, &GhwScreenVertex::x, clipRect.y1, true});
}

Polygon brelk_ClipEdgeBottom(const Polygon& polygon)
{
    return clipToEdge(polygon, {&GhwScreenVertex::y, &GhwScreenVertex::x, clipRect.y2, false});
}

bool isSamePoint(const GhwScreenVertex& a, const GhwScreenVertex& b)
{
    // Comparing bits allows no tolerance, and even 0 and -0 count as different.
    const auto bits = [](const GhwScreenVertex& vertex) {
        return std::bit_cast<std::array<std::uint32_t, 5>>(
            std::array{vertex.x, vertex.y, vertex.z, vertex.u, vertex.v});
    };
    return bits(a) == bits(b);
}

int findOrAppend(std::span<GhwScreenVertex> vertices, int& count, int firstShareable, const GhwScreenVertex& vertex)
{
    for (int i = firstShareable; i < count; ++i) {
        if (isSamePoint(vertices[i], vertex))
            return i;
    }
    vertices[count] = vertex;
    return count++;
}

} // namespace

void brelk_SetClipRect(const GhwRectF& rect)
{
    clipRect = rect;
}

int brelk_ClipPolygon(std::span<GhwScreenVertex> vertices, int& vertexCount, std::array<std::uint16_t, 3> triangle,
                      std::span<std::uint16_t> fan, int firstShareable)
{
    Polygon polygon;
    for (const std::uint16_t index : triangle)
        polygon.add({vertices[index], index});
    // A triangle wholly outside ends with no corners, so nothing is written and the result is 0.
    for (const auto pass : {brelk_ClipEdgeLeft, brelk_ClipEdgeRight, brelk_ClipEdgeTop, brelk_ClipEdgeBottom})
        polygon = pass(polygon);

    for (int i = 0; i < polygon.count; ++i) {
        const auto& [vertex, index] = polygon.corners[i];
        fan[i] =
            std::uint16_t(index == kNewVertex ? findOrAppend(vertices, vertexCount, firstShareable, vertex) : index);
    }
    return polygon.count;
}
