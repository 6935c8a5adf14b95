#include "sample/formats/wave.h"

#include "core/base/byte_writer.h"
#include "sample/formats/adpcm.h"

#include <algorithm>
#include <cstdlib>

namespace sample {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kImaAdpcm = 0x11;

// The coder starts with a step that suits the first change, and each block carries on with the step of the one
// before. A block: i16 first sample, u8 step index, a spare byte, then two samples a byte, low nibble first. The last
// block is filled out with silence.
Bytes encodeBlocks(std::span<const std::int16_t> samples)
{
    ByteWriter out;
    AdpcmState state;
    state.stepIndex = samples.size() > 1 ? adpcmStepIndexFor(std::abs(samples[1] - samples[0])) : 0;
    for (std::size_t block = 0; block < samples.size(); block += kAdpcmBlockSamples) {
        const auto wanted = [&](std::size_t i) { return i < samples.size() ? samples[i] : 0; };
        state.sample = samples[block];
        out.i16(samples[block]);
        out.u8(std::uint8_t(state.stepIndex));
        out.u8(0);
        for (std::size_t i = block + 1; i < block + kAdpcmBlockSamples; i += 2) {
            const unsigned low = encodeAdpcmNibble(state, wanted(i));
            out.u8(std::uint8_t(low | encodeAdpcmNibble(state, wanted(i + 1)) << 4));
        }
    }
    return out.take();
}

// Format chunk: u16 tag, u16 channels, u32 rate, u32 bytes a second, u16 block size, u16 bits a sample; for ADPCM
// also u16 extra bytes and u16 samples a block.
void writeFormat(ByteWriter& out, WaveEncoding encoding, std::uint16_t channels, std::uint32_t rate)
{
    const bool adpcm = encoding == WaveEncoding::Adpcm;
    const std::uint16_t frameBytes = std::uint16_t(channels * (encoding == WaveEncoding::Pcm8 ? 1 : 2));
    out.chars("fmt ");
    out.u32(adpcm ? 20 : 16);
    out.u16(adpcm ? kImaAdpcm : kPcm);
    out.u16(channels);
    out.u32(rate);
    out.u32(adpcm ? std::uint32_t(rate * kAdpcmBlockBytes / kAdpcmBlockSamples) : rate * frameBytes);
    out.u16(adpcm ? kAdpcmBlockBytes : frameBytes);
    out.u16(adpcm ? 4 : encoding == WaveEncoding::Pcm8 ? 8 : 16);
    if (adpcm) {
        out.u16(2);
        out.u16(kAdpcmBlockSamples);
    }
}

void writeSample(ByteWriter& out, WaveEncoding encoding, std::int16_t sample)
{
    if (encoding == WaveEncoding::Pcm8)
        out.u8(narrowToUnsigned(sample));
    else
        out.i16(sample);
}

Bytes writeFile(const Bytes& data, WaveEncoding encoding, std::uint16_t channels, std::uint32_t rate,
                std::size_t sampleCount)
{
    ByteWriter out;
    out.chars("RIFF");
    const std::size_t formSize = out.size();
    out.u32(0);
    out.chars("WAVE");
    writeFormat(out, encoding, channels, rate);
    if (encoding == WaveEncoding::Adpcm) {
        out.chars("fact");
        out.u32(4);
        out.u32(std::uint32_t(sampleCount));
    }
    out.chars("data");
    out.u32(std::uint32_t(data.size()));
    out.bytes(data);
    out.patchU32(formSize, std::uint32_t(out.size() - 8));
    return out.take();
}

} // namespace

std::uint8_t narrowToUnsigned(std::int16_t sample)
{
    return std::uint8_t(std::min((sample + 0x8000 + 0x80) >> 8, 0xFF));
}

Bytes writeWave(std::span<const std::int16_t> samples, std::uint32_t rate, WaveEncoding encoding)
{
    if (encoding == WaveEncoding::Adpcm)
        return writeFile(encodeBlocks(samples), encoding, 1, rate, samples.size());
    ByteWriter data;
    for (std::int16_t sample : samples)
        writeSample(data, encoding, sample);
    return writeFile(data.take(), encoding, 1, rate, samples.size());
}

Bytes writeStereoWave(std::span<const std::int16_t> left, std::span<const std::int16_t> right, std::uint32_t rate,
                      WaveEncoding encoding)
{
    ByteWriter data;
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        writeSample(data, encoding, left[i]);
        writeSample(data, encoding, right[i]);
    }
    return writeFile(data.take(), encoding, 2, rate, left.size());
}

} // namespace sample
