#include "sample/formats/tga.h"

#include "core/base/byte_writer.h"

namespace sample {

Bytes writeTga(const Picture& picture)
{
    constexpr std::uint8_t kTrueColor = 2;
    constexpr std::size_t kSizeOffset = 12;
    const bool hasAlpha = !picture.opaque();

    ByteWriter out;
    out.u8(0); // No identifier
    out.u8(0); // No colour map
    out.u8(kTrueColor);
    out.padTo(kSizeOffset);
    out.u16(std::uint16_t(picture.width()));
    out.u16(std::uint16_t(picture.height()));
    out.u8(hasAlpha ? 32 : 24);
    out.u8(hasAlpha ? 8 : 0);
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Color color = picture.at(x, y);
            out.u16(std::uint16_t(color));
            out.u8(std::uint8_t(redOf(color)));
            if (hasAlpha)
                out.u8(std::uint8_t(alphaOf(color)));
        }
    }
    return out.take();
}

} // namespace sample
