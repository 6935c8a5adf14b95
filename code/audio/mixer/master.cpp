#include "audio/mixer/master.h"

namespace {

void followLowBand(MasterSection& master, const MixFrame& mix)
{
    constexpr int kLengthBits = 7;
    static_assert(MasterSection::kBassFrames == 1 << kLengthBits);

    MasterSection::LowBand& oldest = master.bassRing[master.frameCounter % MasterSection::kBassFrames];
    for (std::size_t i = 0; i < oldest.size(); ++i) {
        const auto entry = std::int16_t(mix_Saturate(mix[i] + (1 << (kLengthBits - 1))) >> kLengthBits);
        master.lowBand[i] = mix_Saturate(mix_Saturate(master.lowBand[i] - oldest[i]) + entry);
        oldest[i] = entry;
    }
}

ReverbLanes readTap(const MasterSection& master, std::int32_t delay, const ReverbLanes& gains)
{
    const ReverbLanes& past =
        master.reverbRing[(master.frameCounter + std::uint32_t(delay)) % MasterSection::kReverbFrames];
    return {std::int16_t(2 * mix_HighProduct(past[0], gains[0])), std::int16_t(2 * mix_HighProduct(past[1], gains[1]))};
}

// The lanes swap on every round, so that an echo wanders between left and right.
void addReverb(MasterSection& master, const ReverbPreset& preset, MixFrame& frame)
{
    const ReverbLanes a = readTap(master, preset.delayA, preset.gainsA);
    const ReverbLanes b = readTap(master, preset.delayB, preset.gainsB);
    ReverbLanes& echo = master.reverbRing[master.frameCounter % MasterSection::kReverbFrames];
    for (std::size_t lane = 0; lane < 2; ++lane) {
        const std::size_t other = 1 - lane;
        const std::int16_t sent = mix_HighProduct(frame[slot::ReverbSend], preset.sendGains[lane]);
        echo[lane] = mix_Saturate(mix_Saturate(a[other] + b[other]) + sent);
    }
    frame[slot::FrontLeft] = mix_Saturate(frame[slot::FrontLeft] + echo[0]);
    frame[slot::FrontRight] = mix_Saturate(frame[slot::FrontRight] + echo[1]);
    frame[slot::Centre] = mix_Saturate(frame[slot::Centre] + b[1]);
    frame[slot::LowFrequency] = mix_Saturate(frame[slot::LowFrequency] + b[0]);
}

} // namespace

void master_Reset(MasterSection& master)
{
    master.frameCounter = 0;
    master.lowBand = {};
    master.bassRing = {};
    master.delayRing = {};
}

void master_Process(MasterSection& master, const ReverbPreset& reverb, const MixFrame& sum, std::span<std::int16_t> out)
{
    MixFrame frame;
    for (std::size_t i = 0; i < slot::Count; ++i)
        frame[i] = mix_Saturate(2 * sum[i]);
    followLowBand(master, frame);

    // The average lags by half its length, so the dry sound waits as long.
    std::swap(frame, master.delayRing[master.frameCounter % MasterSection::kDelayFrames]);
    addReverb(master, reverb, frame);

    const std::int16_t bass = master.lowBand[slot::LowFrequency];
    if (out.size() == 2) {
        for (std::size_t side : {slot::FrontLeft, slot::FrontRight})
            out[side] = mix_Saturate(mix_Saturate(frame[side] - master.lowBand[side]) + bass);
    } else {
        std::copy_n(frame.begin(), out.size(), out.begin());
        out[slot::LowFrequency] = bass;
    }
    ++master.frameCounter;
}
