#pragma once

// Mono 16-bit WAVE files.

#include "core/base/bytes.h"

#include <cstdint>

namespace sample {

Bytes writeWave(std::span<const std::int16_t> samples, std::uint32_t rate);

} // namespace sample
