#pragma once

#include "core/base/bytes.h"
#include "sample/kit/picture.h"

namespace sample {

// A true-colour TGA file, bottom row first. It has an alpha channel unless every pixel is opaque.
Bytes writeTga(const Picture& picture);

} // namespace sample
