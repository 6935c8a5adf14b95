#pragma once

// Sound files that hold a sound as the mixer holds it: "AUD1" of signed 8- or 16-bit samples, or "SAMP" of unsigned
// 8-bit ones.

#include "core/base/bytes.h"

#include <cstdint>
#include <span>

namespace sample {

enum class BlockEncoding { Samp, Aud1Signed8, Aud1Signed16 };

// The mixer plays the sound 6 dB quieter for each step of the gain shift, so a quiet sound can be stored louder and
// keep more of its detail.
Bytes writeSoundBlock(std::span<const std::int16_t> samples, std::uint32_t rate, BlockEncoding encoding,
                      std::uint8_t gainShift = 0);

} // namespace sample
