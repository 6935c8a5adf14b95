#pragma once

// Mono WAVE files of 16-bit samples, or of IMA ADPCM at a quarter of their size.

#include "core/base/bytes.h"

#include <cstdint>
#include <span>

namespace sample {

enum class WaveEncoding { Pcm16, Adpcm };

Bytes writeWave(std::span<const std::int16_t> samples, std::uint32_t rate, WaveEncoding encoding = WaveEncoding::Pcm16);

} // namespace sample
