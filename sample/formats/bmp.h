#pragma once

#include "core/base/bytes.h"
#include "sample/kit/indexed_picture.h"

namespace sample {

// An uncompressed 8-bit BMP file, bottom row first, with all 256 colours in its table. Its rows carry no padding, so
// the width must be a multiple of four.
Bytes writeBmp(const IndexedPicture& picture);

} // namespace sample
