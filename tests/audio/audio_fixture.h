#pragma once

#include "audio/audio.h"
#include "audio/mixer.h"
#include "sample/formats/wave.h"
#include "tests/support/scripted_sound.h"

#include <algorithm>
#include <gtest/gtest.h>

// The mixer, pulled by hand.
class AudioTest : public testing::Test {
protected:
    // The bass crossover and the limiter's look-ahead hold the sound back this long; the crossover has settled after as
    // long again.
    static constexpr int kLatency = 64 + 32;

    void SetUp() override { audio_Init(); }
    void TearDown() override { audio_Shutdown(); }

    static std::vector<std::int16_t> mix(int frames)
    {
        std::vector<std::int16_t> out(std::size_t(frames * sound_ChannelCount()));
        EXPECT_EQ(audiomgr_Mix(out), out.size() * 2);
        return out;
    }

    static AudBlock* steadySound(std::size_t samples, std::int16_t level)
    {
        return audio_ConvertSound(sample::writeWave(std::vector(samples, level), kMixerRate), "test");
    }

    // Of the left side, by counting how often it rises through zero.
    static double frequency(const std::vector<std::int16_t>& stereo)
    {
        int rises = 0;
        for (std::size_t i = 2; i < stereo.size(); i += 2)
            rises += stereo[i - 2] < 0 && stereo[i] >= 0;
        return rises * 2.0 * kMixerRate / double(stereo.size());
    }
};
