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

constexpr int kHeardBits = 16;

void settle(GainRamp& heard, const MixFrame& target)
{
    for (std::size_t i = 0; i < slot::Count; ++i)
        heard.now[i] = std::int64_t(target[i]) << kHeardBits;
    heard.framesLeft = 0;
}

void glide(GainRamp& heard, const MixFrame& target, int frames)
{
    for (std::size_t i = 0; i < slot::Count; ++i)
        heard.step[i] = ((std::int64_t(target[i]) << kHeardBits) - heard.now[i]) / frames;
    heard.framesLeft = frames;
}

std::array<std::int16_t, slot::Count> heardGains(const GainRamp& heard)
{
    std::array<std::int16_t, slot::Count> gains;
    for (std::size_t i = 0; i < slot::Count; ++i)
        gains[i] = std::int16_t(heard.now[i] >> kHeardBits);
    return gains;
}

void advance(GainRamp& heard, const MixFrame& target)
{
    if (--heard.framesLeft == 0) {
        settle(heard, target);
        return;
    }
    for (std::size_t i = 0; i < slot::Count; ++i)
        heard.now[i] += heard.step[i];
}

// Pitch and gains for the parameters; what is heard is left alone.
void setParams(MixerChannel& channel, const VoiceParams& params)
{
    channel.current.params = params;
    if (channel.idle())
        return;
    const AudBlock& block = *channel.current.block;
    channel.voice.step = stepPerFrame(params.pitch, block.rateStep);
    const PanGains pan = pan_Gains(params.pan, sound_ChannelCount());
    for (std::size_t i = 0; i < slot::Count; ++i)
        channel.gains[i] = slotGain(slotLevel(params, i), pan[i], block.gainShift);
}

// The same loudness for samples stored `shift` bits higher than before: a gain that is that much lower.
void rescale(GainRamp& heard, int shift)
{
    const std::int64_t factor = std::int64_t(1) << std::abs(shift);
    for (std::size_t i = 0; i < slot::Count; ++i) {
        heard.now[i] = shift > 0 ? heard.now[i] / factor : heard.now[i] * factor;
        heard.step[i] = shift > 0 ? heard.step[i] / factor : heard.step[i] * factor;
    }
}

// A voice that follows on in the same channel goes on from the level of the one before. Its samples may be stored
// at another gain shift, so that level is weighed at the new one.
void startNextSound(MixerChannel& channel)
{
    GainRamp before = channel.voice.heard;
    const int shiftBefore = channel.current.block->gainShift;
    if (channel.waiting() == 0) {
        audiomgr_StartVoice(channel, channel.followOn);
    } else {
        audiomgr_StartVoice(channel, channel.queue[channel.queueRead]);
        channel.queueRead = (channel.queueRead + 1) % MixerChannel::kQueueSlots;
    }
    if (channel.idle())
        return;
    rescale(before, channel.current.block->gainShift - shiftBefore);
    if (before.now != channel.voice.heard.now) {
        channel.voice.heard = before;
        glide(channel.voice.heard, channel.gains, before.framesLeft > 0 ? before.framesLeft : kRampFrames);
    }
}

// Mixes until the block or the frames run out, and returns how many frames that was. The gains end at `target`.
std::size_t mixVoice(const AudBlock& block, VoiceCursor& voice, const MixFrame& target, std::span<MixFrame> frames,
                     int& levelFollower)
{
    const std::int16_t* samples = block.samples;
    const std::int64_t count = block.sampleCount;
    const std::int64_t lastIndex = count + AudBlock::kGuardSamples - 1;
    const std::int64_t step = voice.step;
    const std::int64_t tapSpan = std::max(step >> 1, kLeastTapSpan);
    std::array<std::int16_t, slot::Count> gains = heardGains(voice.heard);

    // A voice whose pitch fell before its first frame would otherwise start in front of its samples.
    std::int64_t position = std::max(voice.position, -step);
    std::size_t mixed = 0;
    for (; mixed < frames.size() && position + step < count << kPositionBits; ++mixed) {
        position += step;
        int sum = 0;
        for (int tap = 0; tap < kTaps; ++tap)
            sum += samples[std::min((position + (tap * tapSpan >> 1)) >> kPositionBits, lastIndex)];
        const auto sample = std::int16_t(sum >> 2);

        if (voice.heard.framesLeft > 0) {
            advance(voice.heard, target);
            gains = heardGains(voice.heard);
        }
        MixFrame& frame = frames[mixed];
        for (std::size_t i = 0; i < slot::Count; ++i)
            frame[i] += mix_HighProduct(sample, gains[i]);
        levelFollower += sample > levelFollower;
    }
    voice.position = position;
    return mixed;
}

void mixFadingOut(MixerChannel& channel, std::span<MixFrame> frames)
{
    for (MixFrame& frame : frames) {
        if (channel.fadeRead == kRampFrames)
            break;
        const MixFrame& fading = channel.fadingOut[std::size_t(channel.fadeRead++)];
        for (std::size_t i = 0; i < slot::Count; ++i)
            frame[i] += fading[i];
    }
}

} // namespace

void audiomgr_StartVoice(MixerChannel& channel, const QueuedSound& sound)
{
    // A block without samples counts as silence: looping it would never produce a frame.
    const bool audible = sound.block && sound.block->sampleCount > 0;
    channel.current = audible ? sound : QueuedSound{};
    channel.gains = {};
    setParams(channel, channel.current.params);
    settle(channel.voice.heard, channel.gains);
    channel.voice.position = -channel.voice.step;
}

void channel_FadeOut(MixerChannel& channel)
{
    std::array<MixFrame, kRampFrames> fading{};
    std::copy(channel.fadingOut.begin() + channel.fadeRead, channel.fadingOut.end(), fading.begin());

    // A block that ends within the fade hands it on to what would have followed: the next block in the queue, or the
    // loop coming round. Only a copy of the channel moves on.
    MixerChannel ahead = channel;
    glide(ahead.voice.heard, {}, kRampFrames);
    std::span<MixFrame> frames(fading);
    int unused = 0;
    while (!ahead.idle()) {
        frames = frames.subspan(mixVoice(*ahead.current.block, ahead.voice, {}, frames, unused));
        const int framesLeft = ahead.voice.heard.framesLeft;
        if (frames.empty() || framesLeft == 0)
            break;
        startNextSound(ahead);
        glide(ahead.voice.heard, {}, framesLeft);
    }
    channel.fadingOut = fading;
    channel.fadeRead = 0;
}

void channel_FadeIn(MixerChannel& channel)
{
    settle(channel.voice.heard, {});
    glide(channel.voice.heard, channel.gains, kRampFrames);
}

void channel_ApplyParams(MixerChannel& channel, const VoiceParams& params)
{
    setParams(channel, params);
    if (!channel.idle())
        glide(channel.voice.heard, channel.gains, kRampFrames);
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
    mixFadingOut(channel, frames);
    while (!channel.idle()) {
        frames = frames.subspan(mixVoice(*channel.current.block, channel.voice, channel.gains, frames, levelFollower));
        if (frames.empty())
            return;
        startNextSound(channel);
    }
}
