#pragma once

// Spoken words, from the system's speech synthesiser. A voice is fixed in every respect, so that a text always gives
// the same samples; the synthesiser's own rate is the mixer's.

#include "sample/kit/synth.h"

#include <string_view>

namespace sample {

struct Voice {
    const char* name;   // The synthesiser's voice and variant, as "en-gb+m3".
    int wordsPerMinute; // 80 to 450.
    int pitch;          // 0 to 99; 50 is the voice's own.
    int pitchRange;     // 0 is a monotone, 50 the voice's own.
    int wordGap = 0;    // Added between words, in hundredths of a second.
};

// Ends the program with a message when the synthesiser or its data cannot be found, or it fails.
Sound spoken(std::string_view text, const Voice& voice);

} // namespace sample
