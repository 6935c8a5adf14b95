/*
 * Passes the game's sound calls on to the mixer, packing pan, volume, send and pitch into
 * VoiceParams on the way. Playing yields a handle, and later calls check that it is live before
 * they touch its channel. The audioOn flag just records that audio_Init has run and audio_Shutdown
 * has not; the other calls here do not consult it.
 */
#include "audio/audio.h"

#include "audio/mixer.h"
#include "audio/mixer/music_feed.h"
#include "audio/output.h"
#include "audio/reverb.h"
#include "core/base/memory.h"
#include "core/files/file.h"

namespace {

bool audioOn = false;

VoiceParams voiceParams(Pan pan, int volume, int send, std::uint32_t pitch)
{
    // The casts keep the low eight bits, so callers must stay within 0..255: a volume of 256 would
    // become 0. Bass gets the same level as volume.
    const auto level = std::uint8_t(volume);
    return {.pan = pan, .volume = level, .bass = level, .send = std::uint8_t(send), .pitch = pitch};
}

} // namespace

void audio_Init()
{
    audiomgr_Init();
    audioOn = true;
}

void audio_Shutdown()
{
    dsound_Release();
    audioOn = false;
}

bool audio_IsOn()
{
    return audioOn;
}

void audio_SetReverbPreset(int index)
{
    if (index >= 0 && index < kReverbPresets)
        audiomgr_SetReverbPreset(index);
}

AudBlock* audio_LoadSoundFile(std::string_view fileName)
{
    const HeapBytes file = file_LoadFileEx(fileName);
    return file ? audiomgr_LoadSound(file.bytes(), "AudioWav") : nullptr;
}

AudBlock* audio_ConvertSound(ByteSpan image, std::string_view name)
{
    return audiomgr_LoadSound(image, name);
}

void audio_FreeSound(AudBlock* block)
{
    if (!block)
        return;
    // Must come before the block is freed, or a channel could go on reading released memory.
    audiomgr_StopBlock(block);
    mem_FreeMem(block);
}

SoundHandle audio_PlayAuto(const AudBlock* block, Pan pan, int volume, int send, std::uint32_t pitch)
{
    return audiomgr_PlayOnFreeChannel(block, voiceParams(pan, volume, send, pitch));
}

SoundHandle audio_PlayOnChannel(int channel, const AudBlock* block, Pan pan, int volume, int send, std::uint32_t pitch)
{
    return audiomgr_PlaySound(channel, block, voiceParams(pan, volume, send, pitch));
}

SoundHandle audio_PlayOnChannelEx(const AudBlock* block, Pan pan, int volume, int send, std::uint32_t pitch,
                                  int channel)
{
    return audiomgr_PlaySoundEx(channel, block, voiceParams(pan, volume, send, pitch));
}

// The handle is tested and used under one hold of the mixer, or a sound that ends in between would hand its channel
// to the next one queued there, and that one would be changed or stopped instead.
SoundHandle audio_SetSound(SoundHandle handle, Pan pan, int volume, int send, std::uint32_t pitch)
{
    const MixerLock lock;
    if (!audiomgr_IsHandleLive(handle))
        return kNoSound;
    audiomgr_SetChannel(audiomgr_ChannelOf(handle), voiceParams(pan, volume, send, pitch));
    return handle;
}

SoundHandle audio_IsSoundLive(SoundHandle handle)
{
    // Takes no lock here, so the sound may end just after the answer; audio_SetSound and
    // audio_StopSound therefore test the handle again themselves.
    return audiomgr_IsHandleLive(handle) ? handle : kNoSound;
}

SoundHandle audio_StopSound(SoundHandle handle)
{
    const MixerLock lock;
    if (!audiomgr_IsHandleLive(handle))
        return kNoSound;
    audiomgr_StopChannel(audiomgr_ChannelOf(handle));
    return handle;
}

void audio_StopAll()
{
    audiomgr_StopAll();
}

void audio_SetMusicVolume(int volume)
{
    // Anything out of range becomes full volume, negatives included: -1 gives 255, not silence.
    audiomgr_SetMusicVolume(std::uint8_t(volume < 0 || volume > kFullVolume ? kFullVolume : volume));
}
