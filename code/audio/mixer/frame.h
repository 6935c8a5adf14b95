#pragma once

// One frame of the mix, and the 16-bit arithmetic done on it.

#include <algorithm>
#include <array>
#include <cstdint>

// The first six slots are the speakers. In stereo the low-frequency slot carries the bass of both.
namespace slot {
enum : std::size_t { FrontLeft, FrontRight, Centre, LowFrequency, RearLeft, RearRight, Spare, ReverbSend, Count };
}

// The channels add up in 32 bits: only the limiter at the end brings the sum back into 16.
using MixFrame = std::array<std::int32_t, slot::Count>;

constexpr std::int16_t mix_Saturate(int value)
{
    return std::int16_t(std::clamp(value, INT16_MIN, INT16_MAX));
}

constexpr std::int16_t mix_HighProduct(std::int16_t a, std::int16_t b)
{
    return std::int16_t(a * b >> 16);
}

// Stretches a signed byte over 16 bits by repeating it.
constexpr std::int16_t mix_WidenGain(int gain)
{
    return std::int16_t((gain & 0xFF) * 0x101);
}
