#pragma once

// The game's way into the mixer: loading sounds, and starting, steering and stopping them on its 24 channels.

#include "core/base/bytes.h"

#include <cstdint>
#include <string_view>

struct AudBlock;

// Names one sound on one channel. It goes stale when the channel moves on to another sound.
using SoundHandle = std::uint32_t;
constexpr SoundHandle kNoSound = 0;

// A direction around the listener, in 256ths of a turn.
enum class Pan : std::uint8_t { Ahead = 0, Left = 64, Behind = 128, Right = 192 };

// Pitch is 16.16; this one plays a sound at its own rate.
constexpr std::uint32_t kNormalPitch = 0x10000;
constexpr int kFullVolume = 255;

constexpr int kScriptChannel = 0;
constexpr int kMusicLeftChannel = 1;
constexpr int kMusicRightChannel = 2;
constexpr int kDialogueChannel = 3;
constexpr int kFirstLoopChannel = 4;
constexpr int kFirstAutoChannel = 10;
constexpr int kMixerChannels = 24;

void audio_Init();
void audio_Shutdown();
bool audio_IsOn();

// An index outside the preset table is ignored.
void audio_SetReverbPreset(int index);

// Null when the file is missing or memory runs out. A file that is not a sound ends the program.
AudBlock* audio_LoadSoundFile(std::string_view fileName);

// The name is that of the heap block.
AudBlock* audio_ConvertSound(ByteSpan image, std::string_view name);

// Silences every channel that plays or awaits the block, then frees it. Null is allowed.
void audio_FreeSound(AudBlock* block);

// Volume and reverb send are 0..255 and act as their squares. A null block plays nothing.
SoundHandle audio_PlayAuto(const AudBlock* block, Pan pan, int volume, int send, std::uint32_t pitch);
SoundHandle audio_PlayOnChannel(int channel, const AudBlock* block, Pan pan, int volume, int send, std::uint32_t pitch);

// Loops until stopped.
SoundHandle audio_PlayOnChannelEx(const AudBlock* block, Pan pan, int volume, int send, std::uint32_t pitch,
                                  int channel);

// These three answer with the handle while it is live, else with kNoSound.
SoundHandle audio_SetSound(SoundHandle handle, Pan pan, int volume, int send, std::uint32_t pitch);
SoundHandle audio_IsSoundLive(SoundHandle handle);
SoundHandle audio_StopSound(SoundHandle handle);

void audio_StopAll();
void audio_SetMusicVolume(int volume);
