#pragma once

// The values that the library keeps for its own drawing. The game sets them through Ghw.

#include "graphics/brelk/screen_types.h"

class GMaterial;

struct GhwPen {
    std::uint32_t color = 0;
    float depth = 0;
    GMaterial* material = nullptr;
    GhwPoint position;
};

extern GhwPen brelk_Pen;

// In the draw colour at the draw depth, with the same coordinates for both textures.
inline GhwScreenVertex brelk_QuadVertex(float x, float y, float u, float v)
{
    return {x, y, brelk_Pen.depth, 1, brelk_Pen.color, kUnfoggedSpecular, u, v, u, v};
}
