#pragma once

// Who speaks in the game. Each speaker has an accent, a voice and a pitch of his own, so that a player can tell them
// apart over the radio: the men speak from about 90 Hz (Base) up to 125 Hz (range control), and the gunship near 200.

#include "sample/kit/voice.h"

namespace sample::voices {

// The campaign's headquarters, speaking lowest.
constexpr Voice kBase{.name = "en-gb-x-rp+m3", .wordsPerMinute = 160, .pitch = 28, .pitchRange = 45, .wordGap = 1};
// The proving ground's range control.
constexpr Voice kRangeControl{.name = "en-us+m1", .wordsPerMinute = 170, .pitch = 78, .pitchRange = 40, .wordGap = 1};
// The gunship's wingman.
constexpr Voice kWingman{.name = "en-gb-scotland+m7", .wordsPerMinute = 175, .pitch = 45, .pitchRange = 60};
// The gunship's own warnings: even, and not over the radio.
constexpr Voice kCockpit{.name = "en-us+f2", .wordsPerMinute = 165, .pitch = 50, .pitchRange = 20};
// A player's calls to the others in a game together.
constexpr Voice kTeammate{.name = "en-us-nyc+m6", .wordsPerMinute = 185, .pitch = 64, .pitchRange = 70};

} // namespace sample::voices
