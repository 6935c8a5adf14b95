#pragma once

// Small pictures and shapes for the graphics library's tests.

#include "core/base/format.h"
#include "tests/support/test_graphics.h"

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Shows a texture unchanged under a doubling material.
constexpr std::uint32_t kNeutral = 0xFF808080;

inline GTexture* plainTexture(std::uint32_t color)
{
    return Ghw.CreateTexture(str_Format("plain %08X", color), std::vector(16, color), 4, 4, {});
}

// With the material set last.
inline void fillBox(const GhwRectF& box, std::uint32_t color)
{
    Ghw.SetDrawColor(color);
    Ghw.DrawQuad(kWholeTexture, box);
}

inline void fillFlat(const GhwRectF& box, std::uint32_t color)
{
    Ghw.SetMaterial(Ghw.GetStdMaterial(StdMaterial::Opaque), kOverlayFlags);
    fillBox(box, color);
}
