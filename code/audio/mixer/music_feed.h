#pragma once

// Turns the reads of a music stream into pairs of blocks on the two music channels.

#include "core/base/bytes.h"

#include <cstdint>

// Four stereo ADPCM blocks.
constexpr int kMusicSamplesPerRead = 4068;

// Counts out of range, and sources too short for them, queue nothing.
void audiomgr_QueueMusic16(int sampleCount, ByteSpan adpcm);
void audiomgr_QueueMusic8(ByteSpan interleaved, std::uint8_t leftGainShift, std::uint8_t rightGainShift);

int audiomgr_MusicQueueDepth();
void audiomgr_StopMusic();
void audiomgr_SetMusicVolume(std::uint8_t volume);
