#include "sample/formats/wave.h"

#include "core/base/byte_writer.h"

namespace sample {

Bytes writeWave(std::span<const std::int16_t> samples, std::uint32_t rate)
{
    constexpr std::uint16_t kPcm = 1;
    const auto dataSize = std::uint32_t(samples.size_bytes());

    ByteWriter out;
    out.chars("RIFF");
    out.u32(36 + dataSize);
    out.chars("WAVEfmt ");
    out.u32(16);
    out.u16(kPcm);
    out.u16(1);
    out.u32(rate);
    out.u32(rate * 2);
    out.u16(2);
    out.u16(16);
    out.chars("data");
    out.u32(dataSize);
    for (std::int16_t value : samples)
        out.i16(value);
    return out.take();
}

} // namespace sample
