#pragma once

// Makes a bitmap font from a typeface installed on the machine.

#include "core/base/flags.h"
#include "graphics/brelk/font_file.h"

#include <string_view>

enum class FontStyle : std::uint32_t {
    Bold = 0x1,
    Italic = 0x2,
    Heavy = 0x4,
    Outline = 0x8,
    KeepPixels = 0x100,
};
using FontStyleFlags = Flags<FontStyle>;

// Fails when no typeface can be opened or the glyphs need more than kMaxFontPages pages.
std::optional<FontData> brelk_RasteriseFont(std::string_view faceName, int pointSize, FontStyleFlags style);
