#pragma once

// What happens to the sum of the channels on its way out: the bass crossover, the reverb, and a limiter that keeps the
// loudest moments a decibel below full scale instead of clipping them.

#include "audio/mixer/frame.h"
#include "audio/reverb.h"

#include <span>

struct MasterSection {
    static constexpr std::size_t kBassFrames = 128;
    static constexpr std::size_t kDelayFrames = kBassFrames / 2;
    static constexpr std::size_t kReverbFrames = 4096;
    static constexpr std::size_t kLookAheadFrames = 32;
    static constexpr std::size_t kMostOutputs = 6;

    // The low band of the first four slots is their running average.
    using LowBand = std::array<std::int32_t, 4>;
    using Outputs = std::array<std::int32_t, kMostOutputs>;

    std::uint32_t frameCounter = 0;
    LowBand lowBand{};
    std::array<LowBand, kBassFrames> bassRing{};
    std::array<MixFrame, kDelayFrames> delayRing{};
    std::array<ReverbLanes, kReverbFrames> reverbRing{};

    // The limiter sees this far ahead, so that it can lower the gain smoothly before a peak arrives.
    std::array<Outputs, kLookAheadFrames> aheadRing{};
    std::array<std::int32_t, kLookAheadFrames> neededGain{}; // Of each frame in the ring, 16 fraction bits.
    std::int32_t gain = 0;
};

// A reverb tail survives this.
void master_Reset(MasterSection& master);

// Writes one output frame: two samples or six.
void master_Process(MasterSection& master, const ReverbPreset& reverb, const MixFrame& sum,
                    std::span<std::int16_t> out);
