#pragma once

// Sound files (WAVE, "SAMP" and "AUD1") and the form in which the mixer holds them.

#include "core/base/bytes.h"

#include <cstdint>
#include <optional>

// Rates are 3.29 fixed-point ratios to this one.
constexpr int kReferenceRate = 44100;

constexpr std::uint32_t soundfile_RateStep(std::uint32_t samplesPerSecond)
{
    return std::uint32_t(((std::uint64_t(samplesPerSecond) << 29) + kReferenceRate / 2) / kReferenceRate);
}

// One mono sound. 8-bit sounds are widened when they load, which mixes to the same result.
struct AudBlock {
    // The resampler looks a little past the end, so this many samples follow the last one.
    static constexpr int kGuardSamples = 4;
    static constexpr std::uint32_t kMagic = 0x31445541; // "AUD1"
    static constexpr std::uint8_t kMostGainShift = 15;

    std::uint32_t magic = kMagic;
    std::uint32_t serial = 0;
    std::uint32_t sampleCount = 0;
    std::uint32_t rateStep = 0;
    std::uint8_t gainShift = 0;
    std::int16_t* samples = nullptr;
};

struct DecodedSound {
    std::uint32_t rateStep = 0;
    std::uint8_t gainShift = 0;
    std::vector<std::int16_t> samples;
};

std::optional<DecodedSound> soundfile_Decode(ByteSpan file);

constexpr std::int16_t soundfile_WidenUnsigned(std::uint8_t sample)
{
    return std::int16_t((sample - 0x80) * 256);
}
