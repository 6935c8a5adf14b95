#pragma once

// WAVE files: mono or stereo, of 16-bit or unsigned 8-bit samples; mono also of IMA ADPCM at a quarter of the size.

#include "core/base/bytes.h"

#include <cstdint>
#include <span>

namespace sample {

enum class WaveEncoding { Pcm16, Pcm8, Adpcm };

Bytes writeWave(std::span<const std::int16_t> samples, std::uint32_t rate, WaveEncoding encoding = WaveEncoding::Pcm16);

// Both sides have the same length. ADPCM is for mono files only.
Bytes writeStereoWave(std::span<const std::int16_t> left, std::span<const std::int16_t> right, std::uint32_t rate,
                      WaveEncoding encoding = WaveEncoding::Pcm16);

// The nearest unsigned 8-bit sample, 0x80 being silence.
std::uint8_t narrowToUnsigned(std::int16_t sample);

} // namespace sample
