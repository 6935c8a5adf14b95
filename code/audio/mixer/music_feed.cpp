/*
 * Turns a read of stereo music, ADPCM or unsigned 8-bit, into a left and a right block and queues
 * each on its own mixer channel. Both queue functions take the mixer lock, fill the pair that
 * nextPair() gives and pass it to queuePair(), which queues the two halves and then moves on. The
 * pairs form a ring in static memory, so a pair is overwritten when the ring comes round to it.
 */
#include "audio/mixer/music_feed.h"

#include "audio/adpcm.h"
#include "audio/mixer.h"
#include "audio/sound_file.h"

#include <algorithm>
#include <array>

namespace {

// One more than the seven reads music_Stream() lets wait, so the pair being filled is none of the
// last seven handed over.
constexpr std::size_t kPairs = 8;
constexpr std::size_t kLeast8BitSamples = 4;
constexpr std::size_t kMost8BitSamples = 2048;

struct MusicBlock {
    AudBlock block;
    std::array<std::int16_t, kMusicSamplesPerRead + AudBlock::kGuardSamples> samples;
};

struct MusicPair {
    MusicBlock left;
    MusicBlock right;
};

struct MusicFeed {
    std::array<MusicPair, kPairs> pairs;
    std::size_t pairsTaken = 0;
    std::uint8_t volume = kFullVolume;
} feed;

MusicPair& nextPair()
{
    return feed.pairs[feed.pairsTaken % kPairs];
}

void queueHalf(MusicBlock& half, std::size_t count, std::uint8_t gainShift, int channel, Pan pan)
{
    // Repeats the last sample into the guard area. This needs a count of at least 1, which the
    // range checks of both queue functions ensure.
    std::fill_n(half.samples.begin() + count, AudBlock::kGuardSamples, half.samples[count - 1]);
    half.block = {.serial = audiomgr_NextSerial(),
                  .sampleCount = std::uint32_t(count),
                  .rateStep = soundfile_RateStep(kMixerRate),
                  .gainShift = std::min(gainShift, AudBlock::kMostGainShift),
                  .samples = half.samples.data()};
    audiomgr_QueueSound(channel, &half.block, {.pan = pan, .volume = feed.volume, .bass = feed.volume});
}

void queuePair(std::size_t count, std::uint8_t leftGainShift, std::uint8_t rightGainShift)
{
    queueHalf(nextPair().left, count, leftGainShift, kMusicLeftChannel, Pan::Left);
    queueHalf(nextPair().right, count, rightGainShift, kMusicRightChannel, Pan::Right);
    ++feed.pairsTaken;
}

} // namespace

void audiomgr_QueueMusic16(int sampleCount, ByteSpan adpcm)
{
    if (sampleCount < 1 || sampleCount > kMusicSamplesPerRead)
        return;
    const MixerLock lock;
    // Stays the current pair until both sides decode: after a failure pairsTaken has not moved,
    // and the next read writes over it.
    MusicPair& pair = nextPair();

    // ADPCM banks store the right channel first.
    if (audiomgr_DecodeImaAdpcm(adpcm, 0, 2, std::span(pair.right.samples).first(sampleCount)) &&
        audiomgr_DecodeImaAdpcm(adpcm, 1, 2, std::span(pair.left.samples).first(sampleCount)))
        queuePair(sampleCount, 0, 0);
}

void audiomgr_QueueMusic8(ByteSpan interleaved, std::uint8_t leftGainShift, std::uint8_t rightGainShift)
{
    // An odd last byte is dropped: 9 bytes make 4 samples a side, just enough to pass.
    const std::size_t count = interleaved.size() / 2;
    if (count < kLeast8BitSamples || count > kMost8BitSamples)
        return;
    const MixerLock lock;
    MusicPair& pair = nextPair();
    for (std::size_t i = 0; i < count; ++i) {
        pair.left.samples[i] = soundfile_WidenUnsigned(std::uint8_t(interleaved[2 * i]));
        pair.right.samples[i] = soundfile_WidenUnsigned(std::uint8_t(interleaved[2 * i + 1]));
    }
    queuePair(count, leftGainShift, rightGainShift);
}

int audiomgr_MusicQueueDepth()
{
    // Both channels are queued in step, so the left one answers for the pair.
    return audiomgr_QueueDepth(kMusicLeftChannel);
}

void audiomgr_StopMusic()
{
    const MixerLock lock;
    audiomgr_StopChannel(kMusicLeftChannel);
    audiomgr_StopChannel(kMusicRightChannel);
}

void audiomgr_SetMusicVolume(std::uint8_t volume)
{
    feed.volume = volume;
}
