#pragma once

// The software mixer: 24 channels, each with a queue of sounds, rendered to 16-bit frames. audiomgr_Mix runs on the
// timer thread and everything else on the window thread; one lock keeps them apart, and the mix never waits for it.

#include "audio/audio.h"

#include <span>

constexpr int kMixerRate = 22050;

struct VoiceParams {
    Pan pan = Pan::Ahead;
    std::uint8_t volume = 0;
    std::uint8_t bass = 0;
    std::uint8_t send = 0;
    std::uint32_t pitch = kNormalPitch;
};

// Output channels: 2, or 6 with "/WDM".
int sound_ChannelCount();

void audiomgr_Init();
void audiomgr_SetOutputFormat();
void audiomgr_Resume();
void audiomgr_Suspend();
void audiomgr_SetReverbPreset(int index);

// A heap block under the given name, or null when memory runs out. A file that is not a sound ends the program.
AudBlock* audiomgr_LoadSound(ByteSpan image, std::string_view name);

// Every block has a serial of its own, from which its handles are made.
std::uint32_t audiomgr_NextSerial();

SoundHandle audiomgr_PlaySound(int channel, const AudBlock* block, const VoiceParams& params);
SoundHandle audiomgr_PlaySoundEx(int channel, const AudBlock* block, const VoiceParams& params);
SoundHandle audiomgr_PlayOnFreeChannel(const AudBlock* block, const VoiceParams& params);

// False when the channel's queue is full.
bool audiomgr_QueueSound(int channel, const AudBlock* block, const VoiceParams& params);
int audiomgr_QueueDepth(int channel);

void audiomgr_SetChannel(int channel, const VoiceParams& params);
void audiomgr_StopChannel(int channel);
void audiomgr_StopBlock(const AudBlock* block);
void audiomgr_StopAll();

bool audiomgr_IsHandleLive(SoundHandle handle);
int audiomgr_ChannelOf(SoundHandle handle);

// Holds the mix off for its lifetime, so that several calls take effect on the same frame.
class MixerLock {
public:
    MixerLock();
    ~MixerLock();
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
};

// Fills as many whole frames as fit and returns the number of bytes written: none while a MixerLock is held on another
// thread.
std::size_t audiomgr_Mix(std::span<std::int16_t> out);

// How loudly the script channel has lately been playing, 0..1024. It moves the mouth of whoever speaks.
int audiomgr_SpeechLevel();
