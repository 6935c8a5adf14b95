/*
 * Turns time or a control register into numbers and colours. Each table holds one cycle of a
 * waveform in 256 bytes and is filled once, during static initialisation. For a timed wave,
 * progress gets a phase from wave_Phase, which reads model_Clock, and looks it up with
 * wave_Sample; the evaluators then blend from start to end by the result. Timed waves other than
 * Random stand still until model_Clock changes.
 */
#include "models/waveforms.h"

#include "core/base/random.h"

#include <array>
#include <cmath>
#include <numbers>

std::uint32_t model_Clock = 0;

namespace {

constexpr int kEntries = 256;
constexpr int kRandomMask = 0xFFF;
constexpr float kByteToUnit = 0.003921569f; // About 1/255.

// Rates are in 1/256 Hz and phase offsets in 1/256 of a cycle.
constexpr std::uint32_t kStepsPerSecond = 256;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;
using WaveTable = std::array<std::uint8_t, kEntries>;

// The rule must stay within 0 to 255, since the cast to a byte wraps anything else.
template <typename Rule>
WaveTable tabulate(Rule entry)
{
    WaveTable table{};
    for (int i = 0; i < kEntries; ++i)
        table[i] = std::uint8_t(math_FloatToInt(entry(i)));
    return table;
}

WaveTable smoothNoise()
{
    using Samples = std::array<int, kEntries>;
    const auto neighbours = [](const Samples& v, int i) {
        return v[(i + kEntries - 1) % kEntries] + v[(i + 1) % kEntries];
    };

    Samples samples;
    for (int& sample : samples)
        sample = rand_Next() & kRandomMask;
    // Reads only odd entries and writes only even ones, so it can work in place. The passes below
    // cannot, and read from a copy.
    for (int i = 0; i < kEntries; i += 2)
        samples[i] = neighbours(samples, i) >> 1;

    // Each pass multiplies by four, which takes the 12-bit samples to 16 bits.
    for (int pass = 0; pass < 2; ++pass) {
        const Samples rough = samples;
        for (int i = 0; i < kEntries; ++i)
            samples[i] = neighbours(rough, i) + 2 * rough[i];
    }
    // The largest sample is now 4095 * 16 = 65520, which the shift brings to 255.
    return tabulate([&](int i) { return samples[i] >> 8; });
}

// The sine of the angle that the given number of cycles over one table has reached at entry i.
double sineAt(int i, double cycles)
{
    return std::sin(i * cycles * 2 * std::numbers::pi / kEntries);
}

const struct {
    WaveTable square = tabulate([](int i) { return i < 128 ? 255 : 0; });
    WaveTable sine = tabulate([](int i) { return (sineAt(i, 1) + 1) * 127.5; });
    // Entries 127 and 128 are both 254, so the peak is flat and stops short of 255.
    WaveTable triangle = tabulate([](int i) { return i < 128 ? 2 * i : 2 * (255 - i); });
    WaveTable rampUp = tabulate([](int i) { return i; });
    WaveTable rampDown = tabulate([](int i) { return 255 - i; });
    WaveTable noise = smoothNoise();
    WaveTable halfSine = tabulate([](int i) { return i < 128 ? sineAt(i, 1) * 255 : 0; });
    WaveTable pulse = tabulate([](int i) { return i < 64 ? sineAt(i, 2) * 255 : 0; });
    WaveTable beatingSine = tabulate([](int i) { return (sineAt(i, 0.5) * sineAt(i, 7) + 1) * 127.5; });
} tables;

int stepped(const WaveTable& table, std::uint32_t phase)
{
    return table[std::uint8_t(phase >> 8)] * 256;
}

// Entry 255 runs on into entry 0, so the cycle closes without a jump. Between entries of 100 and
// 104, a low phase byte of 128 gives 25600 + 512 = 26112.
int interpolated(const WaveTable& table, std::uint32_t phase)
{
    const int from = table[std::uint8_t(phase >> 8)];
    const int to = table[std::uint8_t((phase >> 8) + 1)];
    return from * 256 + (to - from) * std::uint8_t(phase);
}

// How far the wave has gone from its start to its end, in 16.16.
int progress(const WaveDriver& wave)
{
    // Tested before sampling, because the low four bits of this kind would select HalfSine.
    if (wave.kind == kWaveConstant)
        return 0;
    if (wave.kind == kWaveRegister)
        return ctrlreg_Values[wave.controlRegister()];
    return wave_Sample(wave.kind, wave_Phase(wave));
}

} // namespace

int wave_Sample(int mode, std::uint32_t phase)
{
    switch (Waveform(mode & 0xF)) {
    case Waveform::Square: return stepped(tables.square, phase);
    case Waveform::Sine: return stepped(tables.sine, phase);
    case Waveform::Triangle: return stepped(tables.triangle, phase);
    case Waveform::RampUp: return stepped(tables.rampUp, phase);
    case Waveform::RampDown: return stepped(tables.rampDown, phase);
    // The phase plays no part: each call draws a new number, even while the clock stands still.
    case Waveform::Random: return (rand_Next() & kRandomMask) * 16;
    case Waveform::SmoothNoise: return interpolated(tables.noise, phase);
    case Waveform::HalfSine: return stepped(tables.halfSine, phase);
    case Waveform::Pulse: return stepped(tables.pulse, phase);
    case Waveform::BeatingSine: return interpolated(tables.beatingSine, phase);
    }
    return 0;
}

std::uint32_t wave_Phase(const WaveDriver& wave)
{
    // At 500 ms the time is 128 steps. A rate of 256, or 1 Hz, makes that 32768, half a cycle, and
    // a phase of 64 adds a quarter, 16384.
    const std::uint32_t time = model_Clock * kStepsPerSecond / kMillisecondsPerSecond;
    return (time * wave.rate & 0xFFFF) + wave.phase * kStepsPerSecond;
}

Vec3 gsys_EvalLightWave(const ColorWave& wave)
{
    // A wave that is not animated gives black, not its start colour; a steady start colour needs
    // kWaveConstant.
    if (!wave.animated())
        return {0, 0, 0};
    const int t = progress(wave);
    const auto channel = [&](int shift) {
        const int start = std::uint8_t(wave.start >> shift);
        const int end = std::uint8_t(wave.end >> shift);
        // Channels of 64 and 192 at a progress of 32768 give 64 + 64 = 128, or about 0.502.
        return float(start + ((end - start) * t >> kFixedShift)) * kByteToUnit;
    };
    return {channel(16), channel(8), channel(0)};
}

float gsys_EvalWave(const WaveParam& wave)
{
    if (!wave.animated())
        return 0;
    // The product needs 64 bits: a span of 65535 at a progress of 65280 would overflow an int.
    // Half way from 10 to 20 gives 1280 + 2560 = 3840, which is 15 * 256.
    return float((std::int64_t(progress(wave)) * (wave.end - wave.start) >> 8) + wave.start * 256);
}

std::uint32_t gsys_ColorFromFloats(float red, float green, float blue)
{
    const auto channel = [](float value) { return std::uint32_t(math_FloatToInt(value * 255)); };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}
