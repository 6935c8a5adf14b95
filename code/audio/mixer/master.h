#pragma once

// What happens to the sum of the channels on its way out: the bass crossover and the reverb.

#include "audio/mixer/frame.h"
#include "audio/reverb.h"

#include <span>

struct MasterSection {
    static constexpr std::size_t kBassFrames = 128;
    static constexpr std::size_t kDelayFrames = kBassFrames / 2;
    static constexpr std::size_t kReverbFrames = 4096;

    // The low band of the first four slots is their running average.
    using LowBand = std::array<std::int16_t, 4>;

    std::uint32_t frameCounter = 0;
    LowBand lowBand{};
    std::array<LowBand, kBassFrames> bassRing{};
    std::array<MixFrame, kDelayFrames> delayRing{};
    std::array<ReverbLanes, kReverbFrames> reverbRing{};
};

// A reverb tail survives this.
void master_Reset(MasterSection& master);

// Writes one output frame: two samples or six.
void master_Process(MasterSection& master, const ReverbPreset& reverb, const MixFrame& sum,
                    std::span<std::int16_t> out);
