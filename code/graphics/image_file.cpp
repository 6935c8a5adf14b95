/*
 * Turns picture files into pixels in memory. The loaders that fill a record go through load, which
 * reads the file, hands its bytes to one decoder and empties the record unless the result is Ok.
 * The TGA and PCX decoders check the header, then make room with allocate, then read pixels;
 * running out of data is remembered by the ByteReader and asked for through ok().
 * image_ReadPCXBands shares PcxRows with decodePcx but holds just one band. The PCX loaders add
 * the name, masks and flags after a success, since these come from the final size.
 */
#include "graphics/image_file.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"
#include "graphics/brelk/ghw.h"

#include <algorithm>

namespace {

constexpr int kLongestSide = 32767;
constexpr std::int64_t kMostPixels = kMainHeapSize / 4;
constexpr std::uint32_t kOpaque = 0xFF000000;

// The sides are limited before the product is taken: 32767 * 32767 is 1073676289, which still fits
// an int, so code that runs after this check may multiply width by height without widening.
ImageResult checkSize(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kLongestSide || height > kLongestSide)
        return ImageResult::Damaged;
    if (std::int64_t(width) * height > kMostPixels)
        return ImageResult::NoMemory;
    return ImageResult::Ok;
}

// Returns a failure only from checkSize, and then leaves the image untouched. The name and the
// logarithms are kept, but the flags are cleared, because image_SetInfo only adds to them.
template <typename Image>
ImageResult allocate(Image& image, int width, int height)
{
    if (const ImageResult result = checkSize(width, height); result != ImageResult::Ok)
        return result;
    image.width = width;
    image.height = height;
    image.flags = {};
    image.pixels.assign(std::size_t(width * height), 0);
    return ImageResult::Ok;
}

// When no bytes come back, file_Exists tells an absent file from one that found no memory. The
// decoder sees bytes that belong to `file`, so it has to copy what it keeps. Only Damaged is
// reported; the caller learns of other failures from the result alone.
template <typename Image, typename Decoder>
ImageResult load(Image& image, std::string_view fileName, Decoder decode)
{
    ImageResult result = ImageResult::Missing;
    if (const HeapBytes file = file_LoadFileEx(fileName))
        result = decode(image, file.bytes());
    else if (file_Exists(fileName))
        result = ImageResult::NoMemory;

    if (result == ImageResult::Damaged) {
        errlog_Write(str_Format("Picture file %s is damaged", fileName));
        file_ReportDamaged(fileName, "this picture is damaged");
    }
    if (result != ImageResult::Ok)
        image = {};
    return result;
}

// Without a backslash rfind gives npos, and npos + 1 is 0, so the whole name is taken. The cut is
// at the first dot: gfx\sky.old.tga becomes sky.
std::string_view baseName(std::string_view fileName)
{
    const std::string_view last = fileName.substr(fileName.rfind('\\') + 1);
    return last.substr(0, last.find('.'));
}

void takeLogarithm(int side, int& log2)
{
    if (side > 1 && std::has_single_bit(unsigned(side)))
        log2 = std::countr_zero(unsigned(side));
}

enum class TgaType : std::uint8_t { ColorMapped = 1, TrueColor = 2, Grey = 3, RunLength = 10 };

std::uint32_t readTgaColor(ByteReader& in, int bits)
{
    if (bits == 32)
        return in.u32();
    // The bytes lie blue, green, red, so 10 20 30 in hex becomes 0xFF302010. The two reads are
    // separate statements because the operands of | have no fixed order of evaluation.
    const std::uint32_t greenAndBlue = in.u16();
    return kOpaque | std::uint32_t(in.u8()) << 16 | greenAndBlue;
}

// The map lies before the indices, so it is read whole first. An index past its end fails the
// reader, which decodeTga turns into Damaged.
void readTgaMapped(ByteReader& in, std::size_t colorCount, std::span<std::uint32_t> pixels)
{
    std::vector<std::uint32_t> colors(colorCount);
    for (std::uint32_t& color : colors)
        color = readTgaColor(in, 24);
    for (std::uint32_t& pixel : pixels) {
        const std::size_t index = in.u8();
        if (index >= colors.size())
            return in.fail();
        pixel = colors[index];
    }
}

constexpr std::uint64_t kTgaLongestPacket = 128;

void readTgaPackets(ByteReader& in, int bits, std::span<std::uint32_t> pixels)
{
    constexpr std::uint8_t kRepeat = 0x80;
    while (!pixels.empty() && in.ok()) {
        const std::uint8_t header = in.u8();
        // The low seven bits hold the count less one, so 0x83 repeats one colour four times and
        // 0x03 is followed by four colours. A packet is at least one pixel long, so the loop
        // always moves on, and one that passes the end of the picture is cut.
        const auto packet = pixels.first(std::min<std::size_t>((header & ~kRepeat) + 1, pixels.size()));
        if (header & kRepeat)
            std::ranges::fill(packet, readTgaColor(in, bits));
        else
            std::ranges::generate(packet, [&] { return readTgaColor(in, bits); });
        pixels = pixels.subspan(packet.size());
    }
}

void flipRows(ImageData& image)
{
    const auto row = [&](int y) { return image.pixels.begin() + y * image.width; };
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(row(y), row(y + 1), row(image.height - 1 - y));
}

// TGA: u8 identifier length, u8 colour map type, u8 image type, u16 first map entry, u16 map length, u8 map entry bits,
// u16 x, u16 y, u16 width, u16 height, u8 pixel bits, u8 descriptor; then the identifier, the colour map and the
// pixels. Kinds of picture that are not read here come out as transparent black.
ImageResult decodeTga(ImageData& image, ByteSpan file)
{
    ByteReader in(file);
    const std::size_t identifierLength = in.u8();
    in.skip(1);
    const auto type = TgaType(in.u8());
    in.skip(2);
    const std::size_t mapLength = in.u16();
    const int mapBits = in.u8();
    in.skip(4);
    const int width = in.u16();
    const int height = in.u16();
    const int bits = in.u8();
    in.skip(1 + identifierLength);
    if (const ImageResult result = checkSize(width, height); result != ImageResult::Ok)
        return result;

    // A file too short for the pixels it claims would run dry anyway: refusing it first spares making and filling
    // room for a picture that could never be whole.
    const bool trueColor = bits == 24 || bits == 32;
    const std::uint64_t pixelCount = std::uint64_t(width) * std::uint64_t(height);
    const std::uint64_t colorBytes = std::uint64_t(bits / 8);
    // Stays 0 for kinds that are not read, so they pass. For run-length data the bound is the best
    // case, full packets of one repeated colour: 64 by 64 at 24 bits is 4096 pixels, or 32 packets
    // of 4 bytes, 128 bytes in all.
    std::uint64_t leastBytes = 0;
    if (type == TgaType::ColorMapped && mapBits == 24)
        leastBytes = 3 * std::uint64_t(mapLength) + pixelCount;
    else if (type == TgaType::TrueColor && trueColor)
        leastBytes = colorBytes * pixelCount;
    else if (type == TgaType::Grey && bits == 8)
        leastBytes = pixelCount;
    else if (type == TgaType::RunLength && trueColor)
        leastBytes = (1 + colorBytes) * ((pixelCount + kTgaLongestPacket - 1) / kTgaLongestPacket);
    if (!in.ok() || in.remaining() < leastBytes)
        return ImageResult::Damaged;

    // The result can be dropped, as checkSize has already passed this size.
    allocate(image, width, height);
    if (type == TgaType::ColorMapped && mapBits == 24)
        readTgaMapped(in, mapLength, image.pixels);
    else if (type == TgaType::TrueColor && trueColor)
        std::ranges::generate(image.pixels, [&] { return readTgaColor(in, bits); });
    else if (type == TgaType::Grey && bits == 8)
        std::ranges::generate(image.pixels, [&] { return kOpaque | in.u8() * 0x010101u; });
    else if (type == TgaType::RunLength && trueColor)
        readTgaPackets(in, bits, image.pixels);
    flipRows(image);
    return in.ok() ? ImageResult::Ok : ImageResult::Damaged;
}

// PCX: a 128-byte header with u8 bits at 3, u16 left, top, right and bottom at 4, u8 planes at 65 and u16 bytes per
// line at 66; the lines, each plane after plane; and, unless there are three planes, a palette of 256 RGB entries at
// the end. A byte with both top bits set counts the copies of the next one.
constexpr std::size_t kPcxHeaderSize = 128;
constexpr std::size_t kPcxPaletteSize = 768;

struct PcxLayout {
    int width = 0;
    int height = 0;
    int planes = 0;
    std::size_t lineBytes = 0;
};

// Both ends are inclusive, so left 0 and right 639 make 640. lineBytes must cover the width, or
// PcxRows::read and decodePcx8 would read past the line. A right edge before the left one gives a
// width below 1, which checkSize refuses.
ImageResult readPcxHeader(ByteSpan file, PcxLayout& layout)
{
    constexpr std::size_t kPlanesOffset = 65;
    if (file.size() < kPcxHeaderSize)
        return ImageResult::Damaged;
    ByteReader in(file);
    in.skip(3);
    if (in.u8() != 8)
        return ImageResult::NotEightBits;
    const int left = in.u16();
    const int top = in.u16();
    layout.width = in.u16() - left + 1;
    layout.height = in.u16() - top + 1;
    in.seek(kPlanesOffset);
    layout.planes = in.u8();
    layout.lineBytes = in.u16();
    return int(layout.lineBytes) < layout.width ? ImageResult::Damaged : checkSize(layout.width, layout.height);
}

// A run that passes the end of the line is cut there.
void readPcxLine(ByteReader& in, std::span<std::uint8_t> line)
{
    constexpr std::uint8_t kRunMark = 0xC0;
    while (!line.empty() && in.ok()) {
        std::uint8_t value = in.u8();
        std::size_t count = 1;
        // 0xC5 0x07 stands for five sevens, while 0xC0 uses up its value byte and writes nothing.
        // A pixel of 0xC0 or more has to be stored as a run of one, as in 0xC1 0xF0.
        if (value >= kRunMark) {
            count = std::min<std::size_t>(value - kRunMark, line.size());
            value = in.u8();
        }
        std::ranges::fill(line.first(count), value);
        line = line.subspan(count);
    }
}

std::uint32_t packRgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red << 16 | green << 8 | blue;
}

// Returns the encoded lines that lie before the palette, which are none when the file is too short for it.
ByteSpan readPcxPalette(ByteSpan file, std::span<std::uint32_t, 256> palette)
{
    if (file.size() < kPcxHeaderSize + kPcxPaletteSize)
        return {};
    ByteReader in(file.last(kPcxPaletteSize));
    for (std::uint32_t& entry : palette) {
        // Red and green are read in statements of their own because the order in which arguments
        // are evaluated is not fixed.
        const std::uint8_t red = in.u8();
        const std::uint8_t green = in.u8();
        entry = packRgb(red, green, in.u8());
    }
    return file.subspan(kPcxHeaderSize, file.size() - kPcxHeaderSize - kPcxPaletteSize);
}

// Decodes a PCX file's rows as opaque colours, top first, from three planes or through the palette. The file's bytes
// must outlive it.
class PcxRows {
public:
    // Members are initialised in the order of their declaration: trueColor and plane feed the
    // later ones, and readPcxPalette writes into palette while `in` is being made. Declaring
    // palette after `in` would let its empty initialiser wipe the colours.
    PcxRows(ByteSpan file, const PcxLayout& layout)
        : trueColor(layout.planes == 3), plane(layout.lineBytes),
          in(trueColor ? file.subspan(kPcxHeaderSize) : readPcxPalette(file, palette)),
          line(trueColor ? 3 * plane : plane)
    {
    }

    // False once the file has ended early.
    bool read(std::span<std::uint32_t> row)
    {
        // Takes the whole line with its padding, so that the next call starts at the next row.
        // With three planes of 6 bytes, the pixel at x = 2 has its red at 2, green at 8 and blue
        // at 14.
        readPcxLine(in, line);
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = kOpaque | (trueColor ? packRgb(line[x], line[plane + x], line[2 * plane + x]) : palette[line[x]]);
        return in.ok();
    }

private:
    bool trueColor;
    std::size_t plane;
    std::array<std::uint32_t, 256> palette{};
    ByteReader in;
    std::vector<std::uint8_t> line;
};

ImageResult decodePcx(ImageData& image, ByteSpan file)
{
    PcxLayout layout;
    if (const ImageResult result = readPcxHeader(file, layout); result != ImageResult::Ok)
        return result;
    allocate(image, layout.width, layout.height);
    PcxRows rows(file, layout);
    for (int y = 0; y < image.height; ++y) {
        if (!rows.read(std::span(image.pixels).subspan(std::size_t(y) * image.width, image.width)))
            return ImageResult::Damaged;
    }
    return ImageResult::Ok;
}

ImageResult decodePcx8(ImageData8& image, ByteSpan file)
{
    PcxLayout layout;
    if (const ImageResult result = readPcxHeader(file, layout); result != ImageResult::Ok)
        return result;
    allocate(image, layout.width, layout.height);
    // The pixels stay indices, so the palette goes into the record. A file too short for a palette
    // leaves the reader with nothing, and the first line then fails it.
    ByteReader in(readPcxPalette(file, image.palette));
    std::vector<std::uint8_t> line(layout.lineBytes);
    for (int y = 0; y < image.height && in.ok(); ++y) {
        readPcxLine(in, line);
        std::copy_n(line.begin(), image.width, image.pixels.begin() + std::ptrdiff_t(y) * image.width);
    }
    return in.ok() ? ImageResult::Ok : ImageResult::Damaged;
}

// The bytes are not looked into, so Ok means just that the file was read. Size and pixels are not
// filled in.
ImageResult keepFileData(ImageData& image, ByteSpan file)
{
    image.fileData.assign(file.begin(), file.end());
    return ImageResult::Ok;
}

// The device does the decoding, through a short-lived texture in system memory. Once made, the
// texture is released on either outcome, also when allocate refuses its size.
ImageResult unpackThroughTexture(ImageData& image, ByteSpan file)
{
    GTexture* texture =
        Ghw.CreateTextureFromMemory("DXTTEMP", file, {TextureFlag::KeepFileFormat, TextureFlag::SystemMemory});
    if (!texture)
        return ImageResult::Damaged;
    const ImageResult result = allocate(image, texture->width(), texture->height());
    if (result == ImageResult::Ok)
        Ghw.GetTexturePixels(texture, image.pixels);
    Ghw.ReleaseTexture(texture);
    return result;
}

} // namespace

void image_Init(ImageData& image)
{
    image = {};
}

void image_Init8(ImageData8& image)
{
    image = {};
}

void image_Free(ImageData& image)
{
    image = {};
}

void image_Free8(ImageData8& image)
{
    image = {};
}

bool image_Alloc(ImageData& image, int width, int height)
{
    // Emptied first, because allocate leaves the image as it was when it refuses the size.
    image_Free(image);
    return allocate(image, width, height) == ImageResult::Ok;
}

ImageResult image_LoadTGA(ImageData& image, std::string_view fileName)
{
    // Can be set before loading: allocate leaves the name alone, and a failed load wipes it with
    // the rest.
    image.name = baseName(fileName);
    return load(image, fileName, decodeTga);
}

ImageResult image_DecodeTGA(ImageData& image, ByteSpan file)
{
    return decodeTga(image, file);
}

ImageResult image_LoadPCX(ImageData& image, std::string_view fileName)
{
    const ImageResult result = load(image, fileName, decodePcx);
    if (result == ImageResult::Ok)
        image_SetInfo(image, fileName);
    return result;
}

ImageResult image_LoadPCX8(ImageData8& image, std::string_view fileName)
{
    const ImageResult result = load(image, fileName, decodePcx8);
    if (result == ImageResult::Ok)
        image_SetInfo8(image, fileName);
    return result;
}

// `begin` is called once the header holds and before any row is decoded, so damage can still
// follow it. One buffer serves every band, so the receiver must be done with the pixels when
// takeBand returns. With 100 rows and a bandRows of 32, the tops are 0, 32, 64 and 96, and the
// last band has 4 rows.
ImageResult image_ReadPCXBands(std::string_view fileName, int bandRows, FunctionRef<void(int width, int height)> begin,
                               FunctionRef<void(int top, std::span<const std::uint32_t> pixels)> takeBand)
{
    const HeapBytes file = file_LoadFileEx(fileName);
    if (!file)
        return file_Exists(fileName) ? ImageResult::NoMemory : ImageResult::Missing;
    PcxLayout layout;
    ImageResult result = readPcxHeader(file.bytes(), layout);
    if (result == ImageResult::Ok) {
        begin(layout.width, layout.height);
        PcxRows rows(file.bytes(), layout);
        const auto width = std::size_t(layout.width);
        std::vector<std::uint32_t> band(width * std::size_t(std::clamp(bandRows, 1, layout.height)));
        for (int top = 0; top < layout.height && result == ImageResult::Ok;) {
            const int count = std::min(int(band.size() / width), layout.height - top);
            for (int row = 0; row < count && result == ImageResult::Ok; ++row) {
                if (!rows.read(std::span(band).subspan(row * width, width)))
                    result = ImageResult::Damaged;
            }
            if (result == ImageResult::Ok)
                takeBand(top, std::span(band).first(count * width));
            top += count;
        }
    }
    if (result == ImageResult::Damaged) {
        errlog_Write(str_Format("Picture file %s is damaged", fileName));
        file_ReportDamaged(fileName, "this picture is damaged");
    }
    return result;
}

ImageResult image_LoadDDS(ImageData& image, std::string_view fileName)
{
    return load(image, fileName, keepFileData);
}

ImageResult image_UnpackDDS(ImageData& image, std::string_view fileName)
{
    return load(image, fileName, unpackThroughTexture);
}

void image_SetInfo(ImageInfo& image, std::string_view fileName)
{
    image.name = baseName(fileName);
    takeLogarithm(image.width, image.log2Width);
    takeLogarithm(image.height, image.log2Height);
    // A side of 1 counts too, as 1 << 0 is 1. In a fresh record 256 gives logarithm 8 and mask
    // 255, while 300 leaves the logarithm at 0, which means no flag and a mask of 0.
    if (1 << image.log2Width == image.width && 1 << image.log2Height == image.height)
        image.flags.set(ImageFlag::PowerOfTwo);
    image.widthMask = (1u << image.log2Width) - 1;
    image.heightMask = (1u << image.log2Height) - 1;
}

void image_SetInfo8(ImageData8& image, std::string_view fileName)
{
    image_SetInfo(image, fileName);
    if (std::ranges::find(image.pixels, 0) != image.pixels.end())
        image.flags.set(ImageFlag::Transparent);
}
