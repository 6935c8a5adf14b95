/*
 * Decodes one channel out of interleaved IMA ADPCM blocks into 16-bit samples. Every block header
 * restarts the predictor, so blocks do not depend on one another, while inside a block each nibble
 * builds on the state left by the one before and none can be skipped.
 */
#include "audio/adpcm.h"

#include "core/base/byte_reader.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};
// Indexed by the nibble without its sign bit: small changes shrink the step slowly, large ones
// widen it fast.
constexpr std::array kIndexChanges = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kLastStep = int(kSteps.size()) - 1;

// The channels take turns in groups of this size, the headers being the first groups.
constexpr std::size_t kGroupBytes = 4;

// Block of one channel: i16 first sample, i8 step index, one spare byte, then two samples a byte, low nibble first.
bool decodeBlock(ByteSpan block, std::size_t channel, std::size_t channelCount, std::span<std::int16_t> out)
{
    ByteReader header(block);
    header.skip(channel * kGroupBytes);
    AdpcmState state;
    state.sample = header.i16();
    // Clamped because the value comes from the data and is used as an index into kSteps.
    state.stepIndex = std::clamp<int>(header.i8(), 0, kLastStep);
    out[0] = std::int16_t(state.sample);

    for (std::size_t nibble = 0; nibble + 1 < out.size(); ++nibble) {
        const std::size_t byte = nibble / 2;
        // The 1 skips the headers. For channel 1 of 2 and nibble 8, byte is 4, group is (1 + 1) *
        // 2 + 1 = 5 and offset is 20.
        const std::size_t group = (1 + byte / kGroupBytes) * channelCount + channel;
        const std::size_t offset = group * kGroupBytes + byte % kGroupBytes;
        if (offset >= block.size())
            return false;
        out[nibble + 1] = adpcm_DecodeNibble(state, unsigned(block[offset]) >> (nibble % 2 * 4) & 0xF);
    }
    // Catches a block too short for its header when a single sample was wanted and the loop never
    // ran.
    return header.ok();
}

} // namespace

std::int16_t adpcm_DecodeNibble(AdpcmState& state, unsigned nibble)
{
    const int step = kSteps[state.stepIndex];
    // Each share is rounded down by itself, and merging the divisions would change the sound. From
    // a fresh state the step is 7, so nibble 7 adds 0 + 1 + 3 + 7 = 11 and moves the index to 8.
    const int change = step / 8 + (nibble & 1 ? step / 4 : 0) + (nibble & 2 ? step / 2 : 0) + (nibble & 4 ? step : 0);
    state.sample = std::clamp(state.sample + (nibble & 8 ? -change : change), INT16_MIN, INT16_MAX);
    state.stepIndex = std::clamp(state.stepIndex + kIndexChanges[nibble & 7], 0, kLastStep);
    return std::int16_t(state.sample);
}

bool audiomgr_DecodeImaAdpcm(ByteSpan source, int channel, int channelCount, std::span<std::int16_t> out,
                             std::size_t blockBytes)
{
    if (blockBytes < kGroupBytes)
        return false;
    // The header holds one sample and each further byte two: 512 bytes give 1 + 2 * 508 = 1017.
    const std::size_t blockSamples = 1 + 2 * (blockBytes - kGroupBytes);
    while (!out.empty()) {
        const std::size_t bytes = std::min(source.size(), blockBytes * channelCount);
        const std::size_t samples = std::min(out.size(), blockSamples);
        if (!decodeBlock(source.first(bytes), channel, channelCount, out.first(samples)))
            return false;
        source = source.subspan(bytes);
        out = out.subspan(samples);
    }
    return true;
}
