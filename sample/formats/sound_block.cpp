#include "sample/formats/sound_block.h"

#include "audio/sound_file.h"
#include "core/base/byte_writer.h"
#include "sample/formats/wave.h"

#include <algorithm>

namespace sample {
namespace {

constexpr std::size_t kGuardSamples = 4;

void writeSample(ByteWriter& out, BlockEncoding encoding, std::int16_t sample)
{
    switch (encoding) {
    case BlockEncoding::Samp: out.u8(narrowToUnsigned(sample)); break;
    case BlockEncoding::Aud1Signed8: out.i8(std::int8_t(std::clamp((sample + 0x80) >> 8, -0x80, 0x7F))); break;
    case BlockEncoding::Aud1Signed16: out.i16(sample); break;
    }
}

} // namespace

// Header: magic, u32 sample count, u32 rate step, u8 gain shift, two spare bytes, u8 1 for 16-bit samples. The
// samples follow, then the first four again, which the mixer reads when it runs past the end.
Bytes writeSoundBlock(std::span<const std::int16_t> samples, std::uint32_t rate, BlockEncoding encoding,
                      std::uint8_t gainShift)
{
    ByteWriter out;
    out.chars(encoding == BlockEncoding::Samp ? "SAMP" : "AUD1");
    out.u32(std::uint32_t(samples.size()));
    out.u32(soundfile_RateStep(rate));
    out.u8(gainShift);
    out.zeros(2);
    out.u8(encoding == BlockEncoding::Aud1Signed16 ? 1 : 0);
    for (std::int16_t sample : samples)
        writeSample(out, encoding, sample);
    for (std::size_t i = 0; i < kGuardSamples; ++i)
        writeSample(out, encoding, i < samples.size() ? samples[i] : 0);
    return out.take();
}

} // namespace sample
