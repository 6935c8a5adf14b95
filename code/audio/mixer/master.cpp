/*
 * Turns each summed frame into one output frame in a fixed order: the low band is measured, the
 * dry sound is delayed to match it, echoes are added, the outputs are put together and a
 * look-ahead limiter scales them. Every ring is indexed by the same frameCounter, which moves on
 * only after the last stage. master_Reset must run before the first frame, because the zero
 * defaults of MasterSection would start the gain at 0 and let it rise only slowly.
 */
#include "audio/mixer/master.h"

#include <utility>

namespace {

constexpr std::int32_t kUnityGain = 1 << 16;
constexpr std::int64_t kCeiling = 29204; // One decibel below full scale.
constexpr int kReleaseShift = 10;        // The gain recovers with a time constant of 46 ms.

void followLowBand(MasterSection& master, const MixFrame& mix)
{
    constexpr int kLengthBits = 7;
    static_assert(MasterSection::kBassFrames == 1 << kLengthBits);

    MasterSection::LowBand& oldest = master.bassRing[master.frameCounter % MasterSection::kBassFrames];
    for (std::size_t i = 0; i < oldest.size(); ++i) {
        // Entries are divided by 128 before they are stored, so their sum is the average: a steady
        // 6400 gives entries of 50, and 128 of them make 6400 again. Taking off exactly what was
        // stored keeps rounding errors from piling up.
        const std::int32_t entry = (mix[i] + (1 << (kLengthBits - 1))) >> kLengthBits;
        master.lowBand[i] += entry - oldest[i];
        oldest[i] = entry;
    }
}

ReverbLanes readTap(const MasterSection& master, std::int32_t delay, const ReverbLanes& gains)
{
    // The ring length divides the counter's range, so a delay of -100 reads the frame written 100
    // frames ago, and so does 3996.
    const ReverbLanes& past =
        master.reverbRing[(master.frameCounter + std::uint32_t(delay)) % MasterSection::kReverbFrames];
    return {std::int16_t(2 * mix_HighProduct(past[0], gains[0])), std::int16_t(2 * mix_HighProduct(past[1], gains[1]))};
}

// The lanes swap on every round, so that an echo wanders between left and right.
void addReverb(MasterSection& master, const ReverbPreset& preset, MixFrame& frame)
{
    // Both taps are read before this frame's echo overwrites its slot, so a delay of 0 reaches
    // back the full 4096 frames.
    const ReverbLanes a = readTap(master, preset.delayA, preset.gainsA);
    const ReverbLanes b = readTap(master, preset.delayB, preset.gainsB);
    ReverbLanes& echo = master.reverbRing[master.frameCounter % MasterSection::kReverbFrames];
    for (std::size_t lane = 0; lane < 2; ++lane) {
        const std::size_t other = 1 - lane;
        const std::int16_t sent = mix_HighProduct(mix_Saturate(frame[slot::ReverbSend]), preset.sendGains[lane]);
        echo[lane] = mix_Saturate(mix_Saturate(a[other] + b[other]) + sent);
    }
    frame[slot::FrontLeft] += echo[0];
    frame[slot::FrontRight] += echo[1];
    frame[slot::Centre] += b[1];
    frame[slot::LowFrequency] += b[0];
}

std::int32_t gainToFit(const MasterSection::Outputs& outputs)
{
    std::int64_t peak = 0;
    for (std::int32_t value : outputs)
        peak = std::max(peak, std::abs(std::int64_t(value)));
    // A peak of 58408 needs a gain of 32768, one half. Silence gets unity, so the division never
    // sees a zero.
    return peak <= kCeiling ? kUnityGain : std::int32_t(kCeiling * kUnityGain / peak);
}

// Each frame still ahead asks for a gain that falls in a straight line to what it needs by the time it leaves, and
// the lowest of them wins; once the peaks have passed, the gain comes back slowly.
std::int32_t limiterGain(const MasterSection& master, std::int32_t leavingNeed)
{
    constexpr auto kAhead = std::int64_t(MasterSection::kLookAheadFrames);
    // The added 1 lets the gain reach unity, since the shift yields 0 once the gap is below 1024.
    std::int32_t gain = master.gain + ((kUnityGain - master.gain) >> kReleaseShift) + 1;
    gain = std::min({gain, kUnityGain, leavingNeed});
    for (std::int64_t age = 0; age < kAhead; ++age) {
        const std::int64_t need = master.neededGain[(master.frameCounter - std::uint32_t(age)) % kAhead];
        const std::int64_t framesToGo = kAhead - age;
        // For a need of 32768 this allows 64543 when the frame enters the ring and 33760 one frame
        // before it leaves.
        gain = std::min(gain, std::int32_t(need + (kUnityGain - need) * framesToGo / (kAhead + 1)));
    }
    return gain;
}

void limit(MasterSection& master, const MasterSection::Outputs& outputs, std::span<std::int16_t> out)
{
    const std::size_t index = master.frameCounter % MasterSection::kLookAheadFrames;
    const MasterSection::Outputs leaving = std::exchange(master.aheadRing[index], outputs);
    // The old need belongs to the frame that is leaving, so it is read before the slot takes the
    // new one.
    const std::int32_t leavingNeed = master.neededGain[index];
    master.neededGain[index] = gainToFit(outputs);
    master.gain = limiterGain(master, leavingNeed);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = mix_Saturate(std::int32_t(std::int64_t(leaving[i]) * master.gain >> 16));
}

} // namespace

void master_Reset(MasterSection& master)
{
    master.frameCounter = 0;
    master.lowBand = {};
    master.bassRing = {};
    master.delayRing = {};
    master.aheadRing = {};
    master.neededGain.fill(kUnityGain);
    master.gain = kUnityGain;
}

void master_Process(MasterSection& master, const ReverbPreset& reverb, const MixFrame& sum, std::span<std::int16_t> out)
{
    MixFrame frame;
    // mix_HighProduct left the channels at half scale: a sample of 20000 at a gain of 32767 added
    // 9999, which becomes 19998 here.
    for (std::size_t i = 0; i < slot::Count; ++i)
        frame[i] = 2 * sum[i];
    followLowBand(master, frame);

    // The average lags by half its length, so the dry sound waits as long.
    std::swap(frame, master.delayRing[master.frameCounter % MasterSection::kDelayFrames]);
    addReverb(master, reverb, frame);

    const std::int32_t bass = master.lowBand[slot::LowFrequency];
    MasterSection::Outputs outputs{};
    // In stereo each side trades its own low band for the shared bass: 5000 with a low band of
    // 1200 and a bass of 2000 becomes 5800.
    if (out.size() == 2) {
        for (std::size_t side : {slot::FrontLeft, slot::FrontRight})
            outputs[side] = frame[side] - master.lowBand[side] + bass;
    } else {
        std::copy_n(frame.begin(), out.size(), outputs.begin());
        outputs[slot::LowFrequency] = bass;
    }
    limit(master, outputs, out);
    ++master.frameCounter;
}
