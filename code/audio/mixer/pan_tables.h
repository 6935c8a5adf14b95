#pragma once

// How a sound from each direction is shared among the speakers.

#include "audio/audio.h"
#include "audio/mixer/frame.h"

// 127 is full gain; a negative gain inverts the phase.
using PanGains = std::array<std::int8_t, slot::Count>;

PanGains pan_Gains(Pan pan, int outputChannels);
