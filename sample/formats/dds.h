#pragma once

#include "core/base/bytes.h"
#include "sample/kit/picture.h"

namespace sample {

enum class DdsFormat {
    Uncompressed,
    Dxt1, // No alpha
    Dxt3, // Four bits of alpha
};

// A DDS file with the complete chain of mip levels.
Bytes writeDds(const Picture& picture, DdsFormat format = DdsFormat::Uncompressed);

} // namespace sample
