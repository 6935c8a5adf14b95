#pragma once

#include "core/base/bytes.h"
#include "sample/kit/indexed_picture.h"

namespace sample {

// A 24-bit PCX file of three planes. Alpha is dropped.
Bytes writePcx(const Picture& picture);

// An 8-bit PCX file with its palette.
Bytes writePcx(const IndexedPicture& picture);

} // namespace sample
