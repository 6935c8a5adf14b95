/*
 * Takes the mixer's output in place of a real device. The size of each block goes to a silent
 * sink, which answers how much is still queued, while the samples are kept in a bounded queue
 * until takeMixedSound empties it. The other functions measure the samples or save them as a wave
 * file.
 */
#include "tests/support/scripted_sound.h"

#include "audio/mixer.h"
#include "platform/sound_device.h"
#include "sample/formats/wave.h"
#include "tests/support/folders.h"
#include "tests/support/game_files.h"

#include <cmath>
#include <deque>
#include <filesystem>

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
    // At 22050 Hz with two channels this is 44100 samples a second, so the sink drains 88200 bytes
    // a second and at most 2,646,000 samples are kept.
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
    // Drops the oldest samples and keeps the newest.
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
    // Visits one channel only: channel 1 of 2 reads samples 1, 3, 5 and so on.
    for (std::size_t i = channel; i < samples.size(); i += channelCount)
        power += double(samples[i]) * samples[i];
    // Only one sample in channelCount was added up, hence the factor: 3, 0, 3, 0 gives 18 * 2 / 4
    // = 9 for channel 0, and a loudness of 3. No samples give 0 instead of a division by zero.
    return samples.empty() ? 0 : std::sqrt(power * channelCount / double(samples.size()));
}

void keepMixedSound(const std::string& name, std::span<const std::int16_t> stereo)
{
    std::vector<std::int16_t> left, right;
    // An odd sample at the end has no partner and is left out.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
        right.push_back(stereo[i + 1]);
    }
    const std::string folder = buildFolder() + "/sounds";
    std::filesystem::create_directories(folder);
    writeFile(folder + "/" + name + ".wav", sample::writeStereoWave(left, right, kMixerRate));
}
