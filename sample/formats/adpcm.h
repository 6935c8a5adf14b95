#pragma once

// The IMA ADPCM encoder that the sound files and the music banks share.

#include "audio/adpcm.h"

namespace sample {

// The nibble whose decoding lands nearest to `wanted`; the state moves on as the decoder's will.
unsigned encodeAdpcmNibble(AdpcmState& state, int wanted);

// The first step index at which one nibble can cover `change`.
int adpcmStepIndexFor(int change);

} // namespace sample
