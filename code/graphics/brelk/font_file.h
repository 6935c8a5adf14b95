#pragma once

// A bitmap font as plain data, and the reader of its "FNT0" file.

#include "core/base/bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

constexpr int kFontPageSide = 256;
constexpr int kFontPagePixels = kFontPageSide * kFontPageSide;
constexpr int kMaxFontPages = 16;
constexpr int kFirstFontCharacter = 32;
constexpr int kFontGlyphCount = 224;

// The design value of a font that is drawn one texel to a pixel.
constexpr std::uint32_t kUnscaledFontDesign = 800;

// The rectangle is in texture coordinates.
struct FontGlyph {
    std::uint32_t page = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float widthInTexels() const { return (right - left) * kFontPageSide; }
    float heightInTexels() const { return (bottom - top) * kFontPageSide; }
};

using FontGlyphTable = std::array<FontGlyph, kFontGlyphCount>;

// kFontPagePixels colours, top row first.
using FontPage = std::vector<std::uint32_t>;

struct FontData {
    std::uint32_t design = kUnscaledFontDesign; // Metrics are multiplied by kUnscaledFontDesign / design.
    int spacing = 0;                            // A glyph advances the pen by its width + spacing - 1 texels.
    FontGlyphTable glyphs;                      // The height of the first, the space, is the line height.
    std::vector<FontPage> pages;
};

// Control characters, and 127 to 129, take no room and draw nothing.
constexpr bool brelk_HasGlyph(unsigned char character)
{
    return character >= kFirstFontCharacter && (character < 127 || character > 129);
}

std::optional<FontData> brelk_ReadFontFile(ByteSpan file);
