#pragma once

#include "graphics/brelk/font_file.h"

namespace sample {

// An "FNT0" file.
Bytes writeFont(const FontData& font);

} // namespace sample
