#include "tests/support/scripted_sound.h"

#include "platform/sound_device.h"

#include <cmath>
#include <deque>

namespace {

struct SoundCard {
    bool plugged = true;
    platform::SilentSink queue;
    std::size_t mostKept = 0;
    std::deque<std::int16_t> played;
} card;

} // namespace

namespace platform {

bool openSoundDevice(int rate, int channels)
{
    const auto samplesPerSecond = std::size_t(rate * channels);
    card.queue = SilentSink(samplesPerSecond * sizeof(std::int16_t));
    card.mostKept = 60 * samplesPerSecond;
    return card.plugged;
}

void closeSoundDevice() {}

void queueSound(std::span<const std::int16_t> samples)
{
    card.queue.queue(samples.size_bytes());
    card.played.insert(card.played.end(), samples.begin(), samples.end());
    if (card.played.size() > card.mostKept)
        card.played.erase(card.played.begin(), card.played.end() - std::ptrdiff_t(card.mostKept));
}

std::size_t queuedSoundBytes()
{
    return card.queue.queuedBytes();
}

} // namespace platform

std::vector<std::int16_t> takeMixedSound()
{
    std::vector<std::int16_t> samples(card.played.begin(), card.played.end());
    card.played.clear();
    return samples;
}

void unplugSoundCard()
{
    card.plugged = false;
}

double loudness(std::span<const std::int16_t> samples, int channel, int channelCount)
{
    double power = 0;
    for (std::size_t i = channel; i < samples.size(); i += channelCount)
        power += double(samples[i]) * samples[i];
    return samples.empty() ? 0 : std::sqrt(power * channelCount / double(samples.size()));
}
