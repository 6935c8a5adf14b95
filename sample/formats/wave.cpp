#include "sample/formats/wave.h"

#include "core/base/byte_writer.h"
#include "sample/formats/adpcm.h"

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
void writeFormat(ByteWriter& out, WaveEncoding encoding, std::uint32_t rate)
{
    const bool adpcm = encoding == WaveEncoding::Adpcm;
    out.chars("fmt ");
    out.u32(adpcm ? 20 : 16);
    out.u16(adpcm ? kImaAdpcm : kPcm);
    out.u16(1);
    out.u32(rate);
    out.u32(adpcm ? std::uint32_t(rate * kAdpcmBlockBytes / kAdpcmBlockSamples) : rate * 2);
    out.u16(adpcm ? kAdpcmBlockBytes : 2);
    out.u16(adpcm ? 4 : 16);
    if (adpcm) {
        out.u16(2);
        out.u16(kAdpcmBlockSamples);
    }
}

} // namespace

Bytes writeWave(std::span<const std::int16_t> samples, std::uint32_t rate, WaveEncoding encoding)
{
    Bytes data;
    if (encoding == WaveEncoding::Adpcm) {
        data = encodeBlocks(samples);
    } else {
        ByteWriter pcm;
        for (std::int16_t value : samples)
            pcm.i16(value);
        data = pcm.take();
    }

    ByteWriter out;
    out.chars("RIFF");
    const std::size_t formSize = out.size();
    out.u32(0);
    out.chars("WAVE");
    writeFormat(out, encoding, rate);
    if (encoding == WaveEncoding::Adpcm) {
        out.chars("fact");
        out.u32(4);
        out.u32(std::uint32_t(samples.size()));
    }
    out.chars("data");
    out.u32(std::uint32_t(data.size()));
    out.bytes(data);
    out.patchU32(formSize, std::uint32_t(out.size() - 8));
    return out.take();
}

} // namespace sample
