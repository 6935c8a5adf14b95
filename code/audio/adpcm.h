#pragma once

// IMA ADPCM, which sound files and music banks both use.

#include "core/base/bytes.h"

#include <cstdint>

constexpr std::size_t kAdpcmBlockBytes = 512; // For each channel.
constexpr std::size_t kAdpcmBlockSamples = 1017;

struct AdpcmState {
    int sample = 0;
    int stepIndex = 0;
};

std::int16_t adpcm_DecodeNibble(AdpcmState& state, unsigned nibble);

// Fills `out` with one channel of a run of blocks. False when the source ends first, or a block has no room for its
// header.
bool audiomgr_DecodeImaAdpcm(ByteSpan source, int channel, int channelCount, std::span<std::int16_t> out,
                             std::size_t blockBytes = kAdpcmBlockBytes);
