/*
 * Plays one short noise on every mixer channel and times audiomgr_Mix as it fills the same buffer
 * over and over.
 */
#include "audio/mixer.h"
#include "sample/formats/wave.h"
#include "sample/kit/synth.h"
#include "tests/support/game_files.h"

#include <benchmark/benchmark.h>

namespace {

// One second of all 24 channels, each at a pitch of its own, through a reverb.
void mixer_second(benchmark::State& state)
{
    startBaseServices();
    useSampleData();
    audio_Init();
    audio_SetReverbPreset(2);
    AudBlock* sound = audio_ConvertSound(sample::writeWave(toPcm(sample::noise(0.7, 1) * 0.1), kMixerRate), "bench");
    // Channel 3, for example, gets pan 30 and half the normal pitch plus 12,000.
    for (int channel = 0; channel < kMixerChannels; ++channel)
        audio_PlayOnChannelEx(sound, Pan(channel * 10), 200, 200, kNormalPitch / 2 + channel * 4000, channel);

    // Two samples, left and right, for each step of the mixer rate.
    std::vector<std::int16_t> out(2 * kMixerRate);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(audiomgr_Mix(out));

    // Freed only after the last mix, as the channels play from it.
    audio_FreeSound(sound);
    audio_Shutdown();
}
BENCHMARK(mixer_second)->Unit(benchmark::kMillisecond);

} // namespace
