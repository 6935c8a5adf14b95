/*
 * Picks nibbles by running the real decoder on copies of its state, so that encoder and decoder
 * cannot drift apart.
 */
#include "sample/formats/adpcm.h"

#include <cstdlib>

namespace sample {

// Found a bit at a time, the sign first.
unsigned encodeAdpcmNibble(AdpcmState& state, int wanted)
{
    const auto miss = [&](unsigned nibble) {
        AdpcmState trial = state;
        return std::abs(adpcm_DecodeNibble(trial, nibble) - wanted);
    };
    unsigned best = wanted < state.sample ? 8 : 0;
    for (unsigned bit = 4; bit != 0; bit >>= 1) {
        // Compares the smallest size with this bit against the largest without it: 4 against 3,
        // then perhaps 6 against 5. A tie leaves the bit clear.
        if (miss(best | bit) < miss(best | (bit - 1)))
            best |= bit;
    }
    adpcm_DecodeNibble(state, best);
    return best;
}

int adpcmStepIndexFor(int change)
{
    constexpr unsigned kLargestRise = 7;
    constexpr int kLastStepIndex = 88;
    for (int index = 0; index < kLastStepIndex; ++index) {
        AdpcmState state{.sample = 0, .stepIndex = index};
        if (adpcm_DecodeNibble(state, kLargestRise) >= change)
            return index;
    }
    return kLastStepIndex;
}

} // namespace sample
