#pragma once

#include "core/base/bytes.h"

#include <cstdint>

// CRC-32/MPEG-2: most significant bit first, starting from all ones, with no final inversion.
std::uint32_t crc32_Compute(ByteSpan data);
