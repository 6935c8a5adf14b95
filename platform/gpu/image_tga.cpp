// TGA: u8 id length, u8 colour-map type, u8 image type, 5 bytes on the colour map, u16 x, y, width, height, u8 bits per
// pixel, u8 descriptor; then the id and the pixels. Only grey and true colour are read, plain or run-length packed.
#include "platform/gpu/image_formats.h"

#include <algorithm>

namespace gpu {
namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColor = 2;
constexpr uint8_t kGrey = 3;
constexpr uint8_t kPacked = 8;
constexpr uint8_t kTopRowFirst = 0x20;
constexpr uint8_t kRunBit = 0x80;
constexpr size_t kLongestPacket = 128;

uint32_t readPixel(FileBytes data, size_t size)
{
    const auto value = uint32_t(littleEndian(data, 0, size));
    return size == 4 ? value : 0xFF000000 | (size == 1 ? value * 0x010101 : value);
}

bool readPixels(std::span<uint32_t> out, FileBytes data, size_t pixelSize, bool packed)
{
    while (!out.empty()) {
        size_t count = out.size();
        bool run = false;
        if (packed) {
            if (data.empty())
                return false;
            run = data[0] & kRunBit;
            count = std::min(count, data[0] % kLongestPacket + 1);
            data = data.subspan(1);
        }
        const size_t stored = (run ? 1 : count) * pixelSize;
        if (stored > data.size())
            return false;
        for (size_t i = 0; i < count; ++i)
            out[i] = readPixel(data.subspan(run ? 0 : i * pixelSize), pixelSize);
        data = data.subspan(stored);
        out = out.subspan(count);
    }
    return true;
}

} // namespace

std::optional<ImageFile> decodeTga(FileBytes file)
{
    if (file.size() < kHeaderSize || file.size() < kHeaderSize + file[0] || file[1] != 0)
        return std::nullopt;
    const int type = file[2] & ~kPacked, bits = file[16];
    const auto width = uint32_t(littleEndian(file, 12, 2)), height = uint32_t(littleEndian(file, 14, 2));
    const bool known = (type == kGrey && bits == 8) || (type == kTrueColor && (bits == 24 || bits == 32));
    if (!known || !isImageSize(width, height) || size_t(width) * height > file.size() * kLongestPacket)
        return std::nullopt;

    ImageFile decoded{bits == 32 ? Format::A8R8G8B8 : Format::X8R8G8B8, {}};
    Image& image = decoded.levels.emplace_back(int(width), int(height));
    if (!readPixels(image.pixels, file.subspan(kHeaderSize + file[0]), size_t(bits / 8), file[2] & kPacked))
        return std::nullopt;
    if (!(file[17] & kTopRowFirst))
        flipRows(image);
    return decoded;
}

} // namespace gpu
