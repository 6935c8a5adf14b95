#pragma once

// Clips screen-space triangles to one rectangle, keeping their texture coordinates in perspective.

#include "graphics/brelk/screen_types.h"

#include <span>

// The most corners that a clipped triangle has, and the most vertices that clipping adds.
constexpr int kMaxClippedCorners = 7;

// Points on the edges count as inside.
void brelk_SetClipRect(const GhwRectF& rect);

// Writes what is left of a triangle to `fan`, as indices into `vertices`, and returns their number. New vertices are
// appended at vertexCount, which grows, unless an equal one is found from firstShareable on. Both spans need room for
// kMaxClippedCorners more.
int brelk_ClipPolygon(std::span<GhwScreenVertex> vertices, int& vertexCount, std::array<std::uint16_t, 3> triangle,
                      std::span<std::uint16_t> fan, int firstShareable = 0);
