/*
 * Keeps the one mixer state and carries out the calls that start, queue, change and stop sounds on
 * its channels. Starting and stopping both go through restartChannel, which fades out the old
 * voice and empties the queue. audiomgr_Mix pulls the result in periods: mixPeriod adds up the
 * channels and passes each frame through the master section. Nothing is mixed until audiomgr_Init
 * has set the ready flag.
 */
#include "audio/mixer.h"

#include "audio/mixer/channel.h"
#include "audio/mixer/master.h"
#include "audio/output.h"
#include "audio/sound_file.h"
#include "core/base/errors.h"
#include "core/base/memory.h"
#include "core/settings/switches.h"

#include <mutex>
#include <utility>

namespace {

// Six bits can number 64 channels, which leaves 26 bits of a handle for the serial: at most
// 67108863.
constexpr int kHandleChannelBits = 6;
constexpr std::uint32_t kLastSerial = UINT32_MAX >> kHandleChannelBits;
constexpr std::size_t kBlockAlignment = 16;
// The follower rises by at most one per frame, so the period's length is also the highest speech
// level.
constexpr std::size_t kLevelPeriod = 1024;

struct Mixer {
    // Recursive, because calls nest: audiomgr_QueueSound holds the lock while audiomgr_PlaySound
    // takes it again, and callers may hold a MixerLock around either.
    std::recursive_mutex lock;
    bool ready = false;
    std::size_t outputChannels = 2;
    std::uint32_t lastSerial = 0;
    std::array<MixerChannel, kMixerChannels> channels;
    ReverbPresets presets;
    int preset = 0;
    MasterSection master;
    int levelFollower = 0;
    int speechLevel = 0;
} mixer;

MixerChannel& checkedChannel(int channel)
{
    if (channel < 0 || channel >= kMixerChannels)
        main_FatalError("AUDIOMGR: Bad Channel Register");
    return mixer.channels[channel];
}

void checkBlock(const AudBlock& block)
{
    if (block.magic != AudBlock::kMagic)
        main_FatalError("AUDIOMGR: Invalid Sound Pointer");
}

// Whatever the channel played fades out. A loop rises from silence, since it may start anywhere in its waveform; a
// one-shot starts at its full level, so that its attack stays sharp.
void restartChannel(MixerChannel& channel, const QueuedSound& sound, const QueuedSound& followOn)
{
    const MixerLock lock;
    // The fade is mixed ahead from the old voice, its queue and its follow-on, so it must come
    // before all three are replaced.
    channel_FadeOut(channel);
    audiomgr_StartVoice(channel, sound);
    if (followOn.block)
        channel_FadeIn(channel);
    channel.queueRead = channel.queueWrite;
    channel.followOn = followOn;
}

SoundHandle play(int channel, const QueuedSound& sound, const QueuedSound& followOn)
{
    // A null block leaves the channel playing what it had.
    if (!sound.block)
        return kNoSound;
    checkBlock(*sound.block);
    restartChannel(checkedChannel(channel), sound, followOn);
    // Serial 5 on channel 3 gives 5 * 64 + 3 = 323. The handle names the block and the channel,
    // not the single start, so playing the block there again gives the same handle.
    return sound.block->serial << kHandleChannelBits | std::uint32_t(channel);
}

// The quietest automatic channel; among equals, one that plays this block already.
int quietestChannel(const AudBlock* block)
{
    const MixerLock lock;
    // There is always a result: an idle channel counts as volume 0, and when all are busy the
    // quietest one gets cut. What counts is the volume asked for, not the level a ramp has
    // reached.
    int best = kMixerChannels - 1;
    for (int channel = best - 1; channel >= kFirstAutoChannel; --channel) {
        const QueuedSound& playing = mixer.channels[channel].current;
        const int bestVolume = mixer.channels[best].current.params.volume;
        if (playing.params.volume < bestVolume || (playing.params.volume == bestVolume && playing.block == block))
            best = channel;
    }
    return best;
}

// Mixes at most up to the end of the current level period, and returns what is left of the output.
std::span<std::int16_t> mixPeriod(std::span<std::int16_t> out)
{
    // With the counter at 900 there are 124 frames left in the period, so a request for 300 is
    // mixed as 124 and then 176.
    const std::size_t untilPublished = kLevelPeriod - mixer.master.frameCounter % kLevelPeriod;
    std::array<MixFrame, kLevelPeriod> storage{};
    const std::span frames = std::span(storage).first(std::min(out.size() / mixer.outputChannels, untilPublished));

    for (int channel = 0; channel < kMixerChannels; ++channel) {
        // Every channel works on a copy of the follower, but only the script channel's copy is
        // kept.
        int follower = mixer.levelFollower;
        channel_MixInto(mixer.channels[channel], frames, follower);
        if (channel == kScriptChannel)
            mixer.levelFollower = follower;
    }
    for (const MixFrame& frame : frames) {
        master_Process(mixer.master, mixer.presets[mixer.preset], frame, out.first(mixer.outputChannels));
        out = out.subspan(mixer.outputChannels);
    }
    // untilPublished dates from before the loop, in which master_Process moved the counter on. A
    // period cut short by the end of the output leaves the follower to go on in the next call.
    if (frames.size() == untilPublished)
        mixer.speechLevel = std::exchange(mixer.levelFollower, 0);
    return out;
}

} // namespace

MixerLock::MixerLock()
{
    mixer.lock.lock();
}

MixerLock::~MixerLock()
{
    mixer.lock.unlock();
}

int sound_ChannelCount()
{
    return main_Switches.sixChannels ? 6 : 2;
}

void audiomgr_Init()
{
    // The definitions are loaded into a copy, so the lock is held only for the assignment and not
    // for the loading.
    ReverbPresets presets = mixer.presets;
    reverb_LoadDefs(presets);
    {
        const MixerLock lock;
        mixer.presets = presets;
        // From here to the end audiomgr_Mix returns 0, although the lock is free while the
        // channels stop and the output is set up again.
        mixer.ready = false;
        mixer.levelFollower = 0;
        master_Reset(mixer.master);
    }
    audiomgr_StopAll();
    audiomgr_SetOutputFormat();

    const MixerLock lock;
    mixer.ready = true;
}

void audiomgr_SetOutputFormat()
{
    {
        // audiomgr_Mix reads the count several times in one call; the lock keeps it the same
        // throughout.
        const MixerLock lock;
        mixer.outputChannels = std::size_t(sound_ChannelCount());
    }
    dsound_Release();
    dsound_Init();
}

void audiomgr_Resume()
{
    dsound_Restart();
}

// The mixer keeps running in the background.
void audiomgr_Suspend() {}

void audiomgr_SetReverbPreset(int index)
{
    const MixerLock lock;
    // The index must lie within the presets, since mixPeriod uses it as it stands for each frame.
    mixer.preset = index;
}

std::uint32_t audiomgr_NextSerial()
{
    // Runs from 1 to kLastSerial and then starts at 1 again; 0 is never given out.
    mixer.lastSerial = mixer.lastSerial % kLastSerial + 1;
    return mixer.lastSerial;
}

AudBlock* audiomgr_LoadSound(ByteSpan image, std::string_view name)
{
    const std::optional<DecodedSound> sound = soundfile_Decode(image);
    if (!sound)
        main_FatalError("AUDIOMGR: Unknown Sound File .QNF");

    const std::size_t count = sound->samples.size();
    // Header, samples and guard share one allocation, so the samples live exactly as long as their
    // block.
    const std::size_t size = sizeof(AudBlock) + (count + AudBlock::kGuardSamples) * sizeof(std::int16_t);
    void* memory = mem_GetMemEx(size, kBlockAlignment, name);
    if (!memory)
        return nullptr;

    auto* block = new (memory) AudBlock{.serial = audiomgr_NextSerial(),
                                        .sampleCount = std::uint32_t(count),
                                        .rateStep = sound->rateStep,
                                        .gainShift = sound->gainShift};
    block->samples = reinterpret_cast<std::int16_t*>(block + 1);
    std::ranges::copy(sound->samples, block->samples);

    // The guard repeats the beginning, so that a loop closes without a click.
    for (std::size_t i = 0; i < AudBlock::kGuardSamples; ++i)
        block->samples[count + i] = count > 0 ? block->samples[i] : 0;
    return block;
}

SoundHandle audiomgr_PlaySound(int channel, const AudBlock* block, const VoiceParams& params)
{
    return play(channel, {block, params}, {});
}

SoundHandle audiomgr_PlaySoundEx(int channel, const AudBlock* block, const VoiceParams& params)
{
    // A loop is a sound that follows itself. Sounds queued behind it play first when a round ends,
    // and then the loop returns.
    return play(channel, {block, params}, {block, params});
}

SoundHandle audiomgr_PlayOnFreeChannel(const AudBlock* block, const VoiceParams& params)
{
    return audiomgr_PlaySound(quietestChannel(block), block, params);
}

bool audiomgr_QueueSound(int channel, const AudBlock* block, const VoiceParams& params)
{
    if (!block)
        return false;
    checkBlock(*block);
    MixerChannel& target = checkedChannel(channel);

    // The lock spans the test and the enqueueing. If the voice ended in between, the sound would
    // wait on an idle channel, which never looks at its queue.
    const MixerLock lock;
    if (target.idle())
        return audiomgr_PlaySound(channel, block, params) != kNoSound;
    return channel_Enqueue(target, {block, params});
}

int audiomgr_QueueDepth(int channel)
{
    const MixerLock lock;
    return mixer.channels[channel].waiting();
}

void audiomgr_SetChannel(int channel, const VoiceParams& params)
{
    MixerChannel& target = checkedChannel(channel);
    const MixerLock lock;
    // Without this a loop would fall back to its starting parameters on the next round. Sounds in
    // the queue keep their own.
    if (target.followOn.block)
        target.followOn.params = params;
    if (!target.idle())
        channel_ApplyParams(target, params);
}

void audiomgr_StopChannel(int channel)
{
    restartChannel(checkedChannel(channel), {}, {});
}

void audiomgr_StopBlock(const AudBlock* block)
{
    const MixerLock lock;
    for (MixerChannel& channel : mixer.channels) {
        // A block that is merely queued or due to follow also stops its whole channel. Afterwards
        // no channel plays or awaits the block, and the fade-out is already mixed, so it needs no
        // more samples.
        if (channel_Uses(channel, block))
            restartChannel(channel, {}, {});
    }
}

void audiomgr_StopAll()
{
    // Each stop takes the lock by itself; a caller that wants them all on the same frame holds a
    // MixerLock.
    for (int channel = kMixerChannels - 1; channel >= 0; --channel)
        audiomgr_StopChannel(channel);
}

int audiomgr_ChannelOf(SoundHandle handle)
{
    return int(handle & ((1 << kHandleChannelBits) - 1));
}

bool audiomgr_IsHandleLive(SoundHandle handle)
{
    const int channel = audiomgr_ChannelOf(handle);
    // Six bits can hold numbers beyond the last channel, so this check comes before the array is
    // indexed.
    if (channel >= kMixerChannels)
        return false;
    const MixerLock lock;
    const AudBlock* playing = mixer.channels[channel].current.block;
    // Only the current voice counts: a sound still in the queue or already fading out is not live.
    return playing && playing->serial == handle >> kHandleChannelBits;
}

std::size_t audiomgr_Mix(std::span<std::int16_t> out)
{
    // The timer thread never waits for the window thread: a busy mixer is simply tried again at the next tick.
    const std::unique_lock lock(mixer.lock, std::try_to_lock);
    if (!lock || !mixer.ready)
        return 0;
    std::span<std::int16_t> left = out;
    // Samples that do not fill a whole frame stay unwritten: 1025 of them in stereo yield 512
    // frames, or 2048 bytes.
    while (left.size() >= mixer.outputChannels)
        left = mixPeriod(left);
    return out.size_bytes() - left.size_bytes();
}

int audiomgr_SpeechLevel()
{
    const MixerLock lock;
    // The value changes once per period of 1024 frames, about every 46 ms.
    return mixer.speechLevel;
}
