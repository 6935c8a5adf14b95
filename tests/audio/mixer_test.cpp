/*
 * Starts, queues, changes and stops sounds, then mixes a number of frames and checks the 16-bit
 * samples that come out. Frames are interleaved by speaker, and a new sound is heard only after
 * kLatency frames and then ramps over kRampFrames, so checks of a steady level skip both. Time
 * moves by the frames asked of mix or, in the device tests, by platform::sleep followed by
 * dsound_Refill. The tests for clicks join the samples from before and after a change, so that the
 * seam itself is measured.
 */
#include "audio/mixer/channel.h"
#include "audio/mixer/music_feed.h"
#include "audio/mixer/pan_tables.h"
#include "audio/output.h"
#include "audio/reverb.h"
#include "core/settings/switches.h"
#include "platform/clock.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/game_files.h"

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

using Mixer = AudioTest;

TEST(PanTables, RowsShareThePowerBetweenNeighbouringSpeakers)
{
    // In the six-channel rows the fourth gain stays at 90, and the squares of the other two
    // speakers in use add up to about 127 squared, or 16129: pan 208 gives 110 and 64, so 12100 +
    // 4096 = 16196. The stereo rows differ only in their first two gains.
    const struct {
        int pan;
        int channels;
        PanGains gains;
    } cases[] = {
        {32, 2, {110, 64, 90, 90, 90, 90, 127, 127}},  {72, 2, {119, -31, 90, 90, 90, 90, 127, 127}},
        {129, 2, {-67, 68, 90, 90, 90, 90, 127, 127}}, {255, 2, {89, 91, 90, 90, 90, 90, 127, 127}},
        {16, 6, {90, 0, 90, 90, 0, 0, 127, 127}},      {128, 6, {0, 0, 0, 90, 90, 90, 127, 127}},
        {192, 6, {0, 90, 0, 90, 0, 90, 127, 127}},     {208, 6, {0, 110, 64, 90, 0, 0, 127, 127}},
    };
    for (const auto& [pan, channels, gains] : cases)
        EXPECT_EQ(pan_Gains(Pan(pan), channels), gains) << pan;
}

TEST_F(Mixer, SixChannelsCarryTheExactGainAndVolumeActsAsItsSquare)
{
    main_Switches.sixChannels = true;
    audio_Init();
    const SoundHandle sound = audio_PlayOnChannelEx(steadySound(100, 16384), Pan(32), 255, 0, kNormalPitch, 4);
    // 16384 is half of full scale, so the level expected is half of the gain: 16384 * 32636 /
    // 32768 = 16318.
    std::vector<std::int16_t> out = mix(200);
    EXPECT_EQ(out[6 * (kLatency - 1)], 0);
    EXPECT_EQ(out[6 * (kLatency + kRampFrames)], 32636 / 2); // A loop rises to its level first.
    EXPECT_EQ(out[6 * 199], 32636 / 2);                      // It has looped.
    EXPECT_EQ(out[6 * 199 + 1], 0);

    audio_SetSound(sound, Pan(32), 128, 0, kNormalPitch);
    // 128 / 255 squared is 0.252, which makes about 4112 of 16318, near enough to 4096 for the
    // tolerance.
    EXPECT_NEAR(mix(200)[6 * 199], 16384 / 4, 30);
}

TEST_F(Mixer, QueuedSoundsFollowWithoutAGapAndTheHandleThenGoesStale)
{
    const VoiceParams params{.volume = 255, .bass = 255};
    const SoundHandle first = audiomgr_PlaySound(3, steadySound(300, 8000), params);
    const AudBlock* next = steadySound(300, 8000);
    // Fifteen blocks fit behind the one that plays. Together they last 16 * 300 = 4800 frames, so
    // the 1300 mixed below do not run the queue dry.
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(audiomgr_QueueSound(3, next, params));
    EXPECT_FALSE(audiomgr_QueueSound(3, next, params));

    mix(300);
    EXPECT_EQ(audio_IsSoundLive(first), first);
    const std::vector<std::int16_t> out = mix(1000);
    EXPECT_EQ(std::ranges::min(out), std::ranges::max(out));
    EXPECT_GT(out[0], 5000);
    // The handle names the first block alone. It is stale once a queued block has taken over,
    // although the channel still sounds.
    EXPECT_EQ(audio_StopSound(first), kNoSound);
}

TEST_F(Mixer, AutomaticPlaysTakeIdleChannelsAndThenTheQuietest)
{
    const AudBlock* block = steadySound(100, 1);
    // Nothing is mixed between these plays, so no block ends and frees its channel. Channel 15 is
    // made the quietest, to be the first one taken when all fourteen are busy.
    for (int channel = 23; channel >= 10; --channel)
        EXPECT_EQ(audiomgr_ChannelOf(audio_PlayAuto(block, Pan::Ahead, channel == 15 ? 9 : 200, 0, kNormalPitch)),
                  channel);
    EXPECT_EQ(audiomgr_ChannelOf(audio_PlayAuto(block, Pan::Ahead, 200, 0, kNormalPitch)), 15);
    // Channel 15 now plays at 200 like the rest, and the tie falls to channel 10.
    EXPECT_EQ(audiomgr_ChannelOf(audio_PlayAuto(block, Pan::Ahead, 200, 0, kNormalPitch)), 10);
}

TEST_F(Mixer, EmptyLoopsWildPitchesAndFreedBlocksDoNoHarm)
{
    audio_PlayOnChannelEx(steadySound(0, 0), Pan::Ahead, 255, 0, kNormalPitch, 4);
    AudBlock* block = steadySound(3, 1000);
    const SoundHandle fast = audio_PlayOnChannelEx(block, Pan::Ahead, 255, 0, UINT32_MAX, 5);
    audio_SetSound(audio_PlayOnChannel(6, block, Pan::Ahead, 255, 0, UINT32_MAX), Pan::Ahead, 255, 0, 1);
    EXPECT_GT(loudness(mix(500)), 0);

    // Freeing a block ends the sounds that play it, so their handles go stale at once. What the
    // mixer still has to fade out gets 2 * kLatency frames before silence is required.
    audio_FreeSound(block);
    EXPECT_EQ(audio_IsSoundLive(fast), kNoSound);
    mix(2 * kLatency);
    EXPECT_EQ(loudness(mix(100)), 0);
}

TEST_F(Mixer, SoundsComeAndGoWhileAnotherThreadMixes)
{
    std::atomic<bool> done = false;
    std::thread timer([&] {
        std::vector<std::int16_t> out(std::size_t(50 * sound_ChannelCount()));
        // A mix either finds the mixer busy and writes nothing or fills the whole buffer, counted
        // in bytes. The loop ends only when done is set, so that must come before the join.
        while (!done) {
            const std::size_t written = audiomgr_Mix(out);
            EXPECT_TRUE(written == 0 || written == out.size() * 2);
        }
    });
    for (int i = 0; i < 500; ++i) {
        AudBlock* block = steadySound(40, 100);
        const SoundHandle loop = audio_PlayOnChannelEx(block, Pan::Left, 255, 0, kNormalPitch, 4 + i % 6);
        EXPECT_EQ(audio_SetSound(loop, Pan::Right, 100, 0, kNormalPitch * 2), loop);
        audio_StopSound(audio_PlayAuto(block, Pan::Ahead, 255, 0, kNormalPitch));
        audio_FreeSound(block);
    }
    done = true;
    timer.join();
}

TEST_F(Mixer, AMixThatFindsTheMixerBusyWritesNothingAndDoesNotWait)
{
    std::vector<std::int16_t> out(std::size_t(50 * sound_ChannelCount()));
    std::size_t written = 1;
    {
        const MixerLock lock;
        // This thread holds the lock across the join, so a mix that waited for it would never
        // finish and the test would hang here.
        std::thread([&] { written = audiomgr_Mix(out); }).join();
    }
    EXPECT_EQ(written, 0u);
    std::thread([&] { written = audiomgr_Mix(out); }).join();
    EXPECT_EQ(written, out.size() * 2);
}

TEST_F(Mixer, AReverbPresetAddsATail)
{
    writeFile("reverb.def", "title\r\n0,0\r\n1\r\n0,0\r\n1\r\n0,0\r\n; hall\r\n64,64\r\n50\r\n0,0\r\n80\r\n64,64\r\n<");
    audio_Init();
    // The sound lasts 100 frames, so after 600 only a tail can be left. Preset 0 has gains of zero
    // and serves as the control.
    for (int preset : {0, 1}) {
        audio_SetReverbPreset(preset);
        audio_PlayAuto(steadySound(100, 20000), Pan::Ahead, 255, 255, kNormalPitch);
        mix(600);
        EXPECT_EQ(loudness(mix(1000)) > 100, preset == 1);
    }
}

TEST(ReverbFile, ReadsNumbersInThreeBasesAndNamesTheLineOfAnError)
{
    ReverbPresets presets;
    EXPECT_FALSE(reverb_Parse("t\r\n7FH, -128\r\n\r\n 55\r\n101B 1\r\n1\r\n-1,0\r\n<\r\n", presets));
    // Each number fills both bytes of a 16-bit gain: 7FH becomes 0x7F7F, or 32639, and -128
    // becomes 0x8080, or -32640. 101B is binary for 5 and gives 0x0505. A delay is multiplied by
    // -22, so 55 gives -1210.
    EXPECT_EQ(presets[0].sendGains, (ReverbLanes{32639, -32640}));
    EXPECT_EQ(presets[0].delayA, -1210);
    EXPECT_EQ(presets[0].gainsB, (ReverbLanes{0x505, 0x101}));
    EXPECT_EQ(presets[0].gainsA, (ReverbLanes{-1, 0}));
    EXPECT_EQ(presets[1].delayA, -3960);

    EXPECT_EQ(reverb_Parse("t\r\n1,1\r\nx\r\n", presets), "REVERB: \"x\" Bad Number - Line #0003\r\n");
    EXPECT_EQ(reverb_Parse("t\r\n" + std::string(161, ';'), presets),
              "REVERB: Error L - Line #0002 in 12345678.123\r\n");
}

TEST_F(Mixer, TheDeviceIsKeptAFifthOfASecondAhead)
{
    dsound_Refill();
    // 17632 bytes are 4408 stereo frames of 4 bytes, and five times that is 22,040 frames.
    EXPECT_EQ(takeMixedSound().size() * 2, 17632u);
    dsound_Refill();
    EXPECT_TRUE(takeMixedSound().empty());
    platform::sleep(100);
    dsound_Refill();
    EXPECT_NEAR(double(takeMixedSound().size()), kMixerRate / 10 * 2, 8);
}

TEST_F(Mixer, WithoutADeviceSoundsStillEndOnTime)
{
    unplugSoundCard();
    audiomgr_Resume();
    const SoundHandle second = audio_PlayAuto(steadySound(kMixerRate, 100), Pan::Ahead, 255, 0, kNormalPitch);
    // The sound lasts one second. At tenth 6 only 0.6 s have been slept through, so it must be
    // live; the last refill comes after eleven sleeps, 1.1 s in, and must have ended it.
    for (int tenth = 0; tenth < 12; ++tenth) {
        dsound_Refill();
        if (tenth == 6) {
            EXPECT_EQ(audio_IsSoundLive(second), second);
        }
        platform::sleep(100);
    }
    EXPECT_EQ(audio_IsSoundLive(second), kNoSound);
    EXPECT_TRUE(takeMixedSound().empty());
}

namespace {

// A cosine of 105 Hz: a whole number of periods, beginning and ending on its crest.
AudBlock* crestingTone(int periods, double level)
{
    // The cosine is computed from the period in whole frames, so the last sample of a loop leads
    // into its first without a step.
    constexpr int kPeriod = kMixerRate / 105;
    std::vector<std::int16_t> samples(std::size_t(periods * kPeriod));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(level * std::cos(2 * std::numbers::pi * double(i) / kPeriod));
    return audio_ConvertSound(sample::writeWave(samples, kMixerRate), "test");
}

int largestStep(const std::vector<std::int16_t>& stereo)
{
    int largest = 0;
    // Samples of one speaker lie two apart: {10, 0, 30, 5} has steps of 20 and 5.
    for (std::size_t i = 2; i < stereo.size(); ++i)
        largest = std::max(largest, std::abs(stereo[i] - stereo[i - 2]));
    return largest;
}

} // namespace

TEST_F(Mixer, StartsStopsCutsAndChangesOfLevelAreRamped)
{
    // Each change comes on the tone's crest, where a cut would be a step of its full height.
    const struct {
        const char* change;
        void (*make)(SoundHandle loop);
    } cases[] = {
        {"nothing", [](SoundHandle) {}},
        {"a stop", [](SoundHandle loop) { audio_StopSound(loop); }},
        {"every channel stopped", [](SoundHandle) { audio_StopAll(); }},
        {"a quieter level", [](SoundHandle loop) { audio_SetSound(loop, Pan::Left, 40, 0, kNormalPitch); }},
        {"a sound that takes the channel",
         [](SoundHandle loop) {
             audiomgr_PlaySound(audiomgr_ChannelOf(loop), steadySound(1000, 0), {.volume = 255, .bass = 255});
         }},
    };
    // The case that changes nothing shows that the tone by itself stays below the limit on steps.
    for (const auto& [change, make] : cases) {
        audio_StopAll();
        mix(1000);
        // A loop may begin anywhere in its waveform, so it rises from silence.
        const SoundHandle loop = audio_PlayOnChannelEx(crestingTone(20, 20000), Pan::Left, 255, 0, kNormalPitch, 4);
        std::vector<std::int16_t> heard = mix(kMixerRate / 105 * 7);
        make(loop);
        const std::vector<std::int16_t> after = mix(1000);
        heard.insert(heard.end(), after.begin(), after.end());
        // Silence would pass the check on steps as well, so the tone must first be shown to be
        // there.
        EXPECT_GT(loudness(heard), 5000) << change;
        EXPECT_LT(largestStep(heard), 1000) << change;
    }
}

TEST_F(Mixer, MusicReadsStoredAtDifferentGainShiftsJoinWithoutAStep)
{
    // Two reads of one steady level: the second stores it at twice the height and halves it again in the mixer.
    const auto read = [](std::uint8_t stored) { return Bytes(2 * 1000, std::byte(stored)); };
    // Unsigned 8-bit samples rest at 0x80. The first read stands 32 above that, and the second 64
    // above it with a shift of 1, which is 32 again.
    audiomgr_QueueMusic8(read(0x80 + 32), 0, 0);
    audiomgr_QueueMusic8(read(0x80 + 64), 1, 1);
    const std::vector<std::int16_t> out = mix(2000);
    // The span ends at frame 1800 + kLatency + kRampFrames, so the join after 1000 frames of music
    // lies inside it and the end of the music does not.
    const auto steady = std::span(out).subspan(2 * (2 * kLatency + kRampFrames), 2 * (1800 - kLatency));
    EXPECT_GT(std::ranges::min(steady), 3000);
    EXPECT_LT(largestStep({steady.begin(), steady.end()}), 100);
}

TEST_F(Mixer, AStopJustBeforeTheEndOfABlockFadesOnIntoWhatFollows)
{
    // Music is stopped ten frames before its first read ends, and a loop ten frames before it comes round.
    const struct {
        const char* stopped;
        void (*start)();
        void (*stop)();
    } cases[] = {
        {"music",
         [] {
             const Bytes read(2 * 1000, std::byte(0x80 + 64));
             audiomgr_QueueMusic8(read, 0, 0);
             audiomgr_QueueMusic8(read, 0, 0);
         },
         [] { audiomgr_StopMusic(); }},
        {"a loop", [] { audio_PlayOnChannelEx(steadySound(1000, 8000), Pan::Left, 255, 0, kNormalPitch, 4); },
         [] { audio_StopAll(); }},
    };
    for (const auto& [stopped, start, stop] : cases) {
        audio_StopAll();
        mix(1000);
        start();
        // Ten frames of the block are left at the stop. A fade that ended with the block would
        // fall to silence in one step, so its remainder has to come from the second read or the
        // loop's start.
        std::vector<std::int16_t> heard = mix(1000 - 10);
        stop();
        const std::vector<std::int16_t> after = mix(500);
        heard.insert(heard.end(), after.begin(), after.end());
        const auto settled = std::vector(heard.begin() + 2 * (kLatency + 2 * kRampFrames), heard.end());
        EXPECT_GT(loudness(settled), 1000) << stopped;
        EXPECT_LT(largestStep(settled), 1000) << stopped;
    }
}

TEST_F(Mixer, ALoudDinIsLimitedBelowFullScale)
{
    const AudBlock* tone = crestingTone(50, 32767);
    // Twelve voices near full scale add up to far more than 16 bits hold. The lower bound on the
    // peak shows that the limiter does not simply turn everything down.
    for (int voice = 0; voice < 12; ++voice)
        audio_PlayAuto(tone, Pan(voice * 20), 255, 0, kNormalPitch);
    const std::vector<std::int16_t> din = mix(kMixerRate / 2);
    const int peak = std::max<int>(std::ranges::max(din), -std::ranges::min(din));
    EXPECT_GT(peak, 25000);
    EXPECT_LT(peak, 30934); // Half a decibel below full scale.

    // One quiet sound keeps its level: the limiter has let go.
    audio_StopAll();
    mix(kMixerRate / 2);
    audio_PlayAuto(steadySound(kMixerRate, 8000), Pan::Left, 255, 0, kNormalPitch);
    // The sound lasts a second, so a quarter in it is past its ramp and well before its end. The
    // level expected is 8000 * 90 / 127 = 5669.
    mix(kMixerRate / 4);
    const std::vector<std::int16_t> quiet = mix(100);
    // A steady level reaches the left speaker through the shared bass path, at 90/127.
    for (std::size_t i = 0; i < quiet.size(); i += 2)
        ASSERT_NEAR(quiet[i], 8000 * 90 / 127, 60) << i / 2;
}
