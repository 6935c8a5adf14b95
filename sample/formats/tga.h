#pragma once

#include "core/base/bytes.h"
#include "sample/kit/picture.h"

namespace sample {

enum class TgaLayout {
    TrueColour,
    RunLength, // Runs of one colour and stretches of several, each within a row.
    Palette,   // For an opaque picture of at most 256 colours.
};

// A TGA file, bottom row first. In true colour, plain or run-length, it has an alpha channel unless every pixel is
// opaque. Returns nothing for a picture that the layout cannot hold.
Bytes writeTga(const Picture& picture, TgaLayout layout = TgaLayout::TrueColour);

} // namespace sample
