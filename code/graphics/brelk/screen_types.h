#pragma once

// The geometry of 2-D drawing. Positions are pixels, and colours are 0xAARRGGBB.

#include <array>
#include <cstdint>

struct GhwPoint {
    int x = 0;
    int y = 0;
};

struct GhwSize {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const GhwSize&) const = default;
};

// x2 and y2 lie just outside.
struct GhwRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    constexpr int width() const { return x2 - x1; }
    constexpr int height() const { return y2 - y1; }
    constexpr bool operator==(const GhwRect&) const = default;
};

struct GhwRectF {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

constexpr GhwRectF kWholeTexture{0, 0, 1, 1};

struct GhwPointF {
    float x = 0;
    float y = 0;
};

// Top left, top right, bottom right, bottom left.
using GhwQuad = std::array<GhwPointF, 4>;

// A vertex that is already in screen space. The device reads it as it lies in memory.
struct GhwScreenVertex {
    static constexpr std::uint32_t kFormat = 0x2C4;

    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0; // Its alpha is the fog factor while no fog mode is set.
    float u = 0;
    float v = 0;
    float u2 = 0;
    float v2 = 0;
};
static_assert(sizeof(GhwScreenVertex) == 40);

// The specular colour of a vertex with no highlight and no fog.
constexpr std::uint32_t kUnfoggedSpecular = 0xFF000000;

// Where a line's end lies for a pixel. At the exact centre, rounding would decide which of its two end pixels is drawn.
constexpr float brelk_LineCoordinate(int pixel)
{
    return float(pixel) + 1.0f / 32;
}
