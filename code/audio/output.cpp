/*
 * Tops up the sound queue from the mixer, measuring at each refill how much is still queued and
 * mixing only the shortfall. Init, Release and Refill share one state under one lock, and a refill
 * does nothing until Init has run. When no device opens, a silent sink stands in for the queue and
 * only counts bytes.
 */
#include "audio/output.h"

#include "audio/mixer.h"
#include "platform/sound_device.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

constexpr std::size_t kLeadFrames = kMixerRate / 5;
constexpr std::size_t kMostChannels = 6;
constexpr std::size_t kRefillGranule = 16;
constexpr std::size_t kRefillsPerLead = 32; // Smaller refills are not worth making.

struct SoundOutput {
    std::mutex lock;
    bool running = false;
    bool hasDevice = true; // Once it has failed to open, it is not tried again.
    std::size_t frameBytes = 0;
    platform::SilentSink sink;
    std::array<std::int16_t, kLeadFrames * kMostChannels> mixed;
} output;

// The caller holds the lock and has checked that the output is running, since frameBytes is set by
// dsound_Init.
void dsound_MixInto()
{
    const std::size_t ahead = output.hasDevice ? platform::queuedSoundBytes() : output.sink.queuedBytes();
    const std::size_t lead = kLeadFrames * output.frameBytes;
    // Clamping `ahead` keeps the unsigned subtraction from wrapping when more than the lead is
    // queued. With a lead of 17640 bytes and 17100 queued, the 540 missing round down to 528,
    // which is below 17640 / 32 = 551, so this tick mixes nothing.
    const std::size_t wanted = (lead - std::min(ahead, lead)) / kRefillGranule * kRefillGranule;
    if (wanted < lead / kRefillsPerLead)
        return;

    const std::span<std::int16_t> buffer(output.mixed);
    const std::size_t bytes = audiomgr_Mix(buffer.first(wanted / sizeof(std::int16_t)));
    if (output.hasDevice)
        platform::queueSound(buffer.first(bytes / sizeof(std::int16_t)));
    else
        output.sink.queue(bytes);
}

} // namespace

void dsound_Init()
{
    const std::lock_guard lock(output.lock);
    if (output.running)
        return;
    output.frameBytes = std::size_t(sound_ChannelCount()) * sizeof(std::int16_t);
    output.hasDevice = output.hasDevice && platform::openSoundDevice(kMixerRate, sound_ChannelCount());
    // Paced in bytes a second, and made anew so that no count survives from an earlier run.
    output.sink = platform::SilentSink(kMixerRate * output.frameBytes);
    output.running = true;
}

void dsound_Release()
{
    const std::lock_guard lock(output.lock);
    if (output.running && output.hasDevice)
        platform::closeSoundDevice();
    output.running = false;
}

void dsound_Restart()
{
    if (!output.running)
        return;
    // Both calls take the lock themselves, so it must not be held here: std::mutex is not
    // recursive.
    dsound_Release();
    dsound_Init();
}

void dsound_Refill()
{
    // A tick that finds the lock taken gives up instead of stalling the timer thread; the next one
    // makes up the shortfall, as the amount is worked out from what is queued.
    const std::unique_lock lock(output.lock, std::try_to_lock);
    if (lock && output.running)
        dsound_MixInto();
}
