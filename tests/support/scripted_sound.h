#pragma once

// The tests' sound card, which plays by the scripted clock and keeps what it was given.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The interleaved samples queued since the last call; at most the last minute's.
std::vector<std::int16_t> takeMixedSound();

// Makes the next opening of the device fail.
void unplugSoundCard();

// Root mean square of one of the interleaved channels.
double loudness(std::span<const std::int16_t> samples, int channel = 0, int channelCount = 2);

// Writes interleaved stereo samples to <build folder>/sounds/<name>.wav, to be listened to.
void keepMixedSound(const std::string& name, std::span<const std::int16_t> stereo);
