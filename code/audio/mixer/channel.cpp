#include "audio/mixer/channel.h"

#include "audio/mixer/pan_tables.h"
#include "audio/sound_file.h"

namespace {

constexpr int kPositionBits = 9;
constexpr std::int64_t kLeastTapSpan = 256;
constexpr int kTaps = 4;

// The output runs at the reference rate halved, so every output frame moves twice as far through a sound.
constexpr int kRateShift = 1;
static_assert(kMixerRate == kReferenceRate >> kRateShift);

// Pitch is 16.16 and the rate step 3.29; of their product only the high word is kept.
constexpr int kProductBits = 16 + 29 - 32;
constexpr int kDroppedStepBits = kProductBits - kPositionBits - kRateShift;

std::int64_t stepPerFrame(std::uint32_t pitch, std::uint32_t rateStep)
{
    const std::uint64_t product = std::uint64_t(pitch) * rateStep >> 32;
    return std::int64_t((product + (1 << (kDroppedStepBits - 1))) >> kDroppedStepBits);
}

std::int16_t slotGain(int level, std::int8_t panGain, int gainShift)
{
    const int wide = level * 0x101 >> 1;
    const std::int16_t squared = mix_Saturate(2 * (wide * wide >> 16));
    return std::int16_t(mix_Saturate(2 * mix_HighProduct(squared, mix_WidenGain(panGain))) >> gainShift);
}

int slotLevel(const VoiceParams& params, std::size_t index)
{
    if (index == slot::LowFrequency)
        return params.bass;
    return index >= slot::Spare ? params.send : params.volume;
}

void startNextSound(MixerChannel& channel)
{
    if (channel.waiting() == 0) {
        audiomgr_StartVoice(channel, channel.followOn);
        return;
    }
    audiomgr_StartVoice(channel, channel.queue[channel.queueRead]);
    channel.queueRead = (channel.queueRead + 1) % MixerChannel::kQueueSlots;
}

// Mixes until the block or the frames run out, and returns how many frames that was.
std::size_t mixVoice(MixerChannel& channel, std::span<MixFrame> frames, int& levelFollower)
{
    const std::int16_t* samples = channel.current.block->samples;
    const std::int64_t count = channel.current.block->sampleCount;
    const std::int64_t lastIndex = count + AudBlock::kGuardSamples - 1;
    const std::int64_t step = channel.step;
    const std::int64_t tapSpan = std::max(step >> 1, kLeastTapSpan);
    const MixFrame gains = channel.gains;

    // A voice whose pitch fell before its first frame would otherwise start in front of its samples.
    std::int64_t position = std::max(channel.position, -step);
    std::size_t mixed = 0;
    for (; mixed < frames.size() && position + step < count << kPositionBits; ++mixed) {
        position += step;
        int sum = 0;
        for (int tap = 0; tap < kTaps; ++tap)
            sum += samples[std::min((position + (tap * tapSpan >> 1)) >> kPositionBits, lastIndex)];
        const auto sample = std::int16_t(sum >> 2);

        MixFrame& frame = frames[mixed];
        for (std::size_t i = 0; i < slot::Count; ++i)
            frame[i] = mix_Saturate(frame[i] + mix_HighProduct(sample, gains[i]));
        levelFollower += sample > levelFollower;
    }
    channel.position = position;
    return mixed;
}

} // namespace

void audiomgr_StartVoice(MixerChannel& channel, const QueuedSound& sound)
{
    // A block without samples counts as silence: looping it would never produce a frame.
    const bool audible = sound.block && sound.block->sampleCount > 0;
    channel.current = audible ? sound : QueuedSound{};
    channel_ApplyParams(channel, channel.current.params);
    channel.position = -channel.step;
}

void channel_ApplyParams(MixerChannel& channel, const VoiceParams& params)
{
    channel.current.params = params;
    if (channel.idle())
        return;
    const AudBlock& block = *channel.current.block;
    channel.step = stepPerFrame(params.pitch, block.rateStep);
    const PanGains pan = pan_Gains(params.pan, sound_ChannelCount());
    for (std::size_t i = 0; i < slot::Count; ++i)
        channel.gains[i] = slotGain(slotLevel(params, i), pan[i], block.gainShift);
}

bool channel_Enqueue(MixerChannel& channel, const QueuedSound& sound)
{
    if (channel.waiting() == MixerChannel::kQueueSlots - 1)
        return false;
    channel.queue[channel.queueWrite] = sound;
    channel.queueWrite = (channel.queueWrite + 1) % MixerChannel::kQueueSlots;
    return true;
}

bool channel_Uses(const MixerChannel& channel, const AudBlock* block)
{
    for (int i = 0; i < channel.waiting(); ++i) {
        if (channel.queue[(channel.queueRead + i) % MixerChannel::kQueueSlots].block == block)
            return true;
    }
    return channel.current.block == block || channel.followOn.block == block;
}

void channel_MixInto(MixerChannel& channel, std::span<MixFrame> frames, int& levelFollower)
{
    while (!channel.idle()) {
        frames = frames.subspan(mixVoice(channel, frames, levelFollower));
        if (frames.empty())
            return;
        startNextSound(channel);
    }
}
