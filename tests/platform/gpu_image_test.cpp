/*
 * Feeds small pictures to gpu::decodeImageFile and compares the decoded pixels, then checks that
 * truncated or oversized input gives nothing. DDS and TGA files are spelled out as bytes whose
 * pixels can be worked out by hand, while JPEG and PNG files come from an encoder first. Expected
 * pixels hold alpha in the top byte, then red, green and blue.
 */
#include "core/base/byte_writer.h"
#include "tests/support/bytes.h"
#include "tests/support/frame.h"

#include <fstream>
#include <jpeglib.h>

namespace {

using Pixels = std::vector<uint32_t>;

// An empty code gives 16-bit pixels with four bits for each channel.
Bytes ddsHeader(uint32_t width, uint32_t height, uint32_t levels, std::string_view code)
{
    ByteWriter out;
    out.chars("DDS ");
    for (const uint32_t field : {124u, 0u, height, width, 0u, 0u, levels})
        out.u32(field);
    // The pixel format's flags stand at byte 80: 0x4 announces a four-character code at 84, 0x41
    // uncompressed colour with alpha, described by the bit count and masks from 88.
    out.padTo(80);
    out.u32(code.empty() ? 0x41 : 0x4);
    out.chars(code);
    out.padTo(88);
    for (const uint32_t field : {16u, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u})
        out.u32(field);
    out.padTo(128);
    return out.take();
}

Bytes jpegOfOneColor(uint32_t color)
{
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and settles data and size when compression finishes, so the
    // bytes are copied after that and the caller frees the buffer.
    jpeg_mem_dest(&encoder, &data, &size);
    encoder.image_width = encoder.image_height = 1;
    encoder.input_components = 4;
    encoder.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    auto row = reinterpret_cast<JSAMPROW>(&color);
    jpeg_write_scanlines(&encoder, &row, 1);
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    const Bytes file(reinterpret_cast<std::byte*>(data), reinterpret_cast<std::byte*>(data) + size);
    std::free(data);
    return file;
}

Bytes pngOf(const Frame& picture)
{
    std::ifstream file(saveFrame(picture, "png_round_trip"), std::ios::binary);
    return bytesOf(std::string(std::istreambuf_iterator<char>(file), {}));
}

TEST(ImageFiles, HandMadeFilesGiveTheirPixelsAndCutOnesNothing)
{
    Frame twoRows(1, 2);
    twoRows.pixels = {0xFF102030, 0xFF405060};
    // The order of DXT1 end colours picks the mode: F800 before 001F gives four colours, the
    // reverse three and a transparent one. Index byte E4 selects entries 0, 1, 2, 3 in turn. The
    // masked pixel 3412 reads as 0x1234, giving 0x11223344.
    const struct {
        const char* kind;
        Bytes file;
        Pixels expected;
    } cases[] = {
        {"DXT1, four colours",
         ddsHeader(4, 1, 0, "DXT1") + hex("00F8 1F00 E4000000"),
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        {"DXT1, three and a hole",
         ddsHeader(4, 1, 0, "DXT1") + hex("1F00 00F8 E4000000"),
         {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0}},
        {"DXT3", ddsHeader(2, 1, 0, "DXT3") + hex("F3000000 00000000 E007 0000 00000000"), {0x3300FF00, 0xFF00FF00}},
        {"DXT5, eight alphas",
         ddsHeader(3, 1, 0, "DXT5") + hex("E0 00 880000000000 0000 0000 00000000"),
         {0xE0000000, 0, 0xC0000000}},
        {"DXT5, six alphas",
         ddsHeader(3, 1, 0, "DXT5") + hex("00 64 F20100000000 0000 0000 00000000"),
         {0x14000000, 0, 0xFF000000}},
        {"masked DDS", ddsHeader(1, 1, 0, "") + hex("3412"), {0x11223344}},
        {"TGA, bottom row first", hex("00 00 02 0000000000 0000 0000 0100 0200 18 00 605040 302010"), twoRows.pixels},
        {"packed grey TGA",
         hex("00 00 0B 0000000000 0000 0000 0300 0100 08 20 81 11 00 22"),
         {0xFF111111, 0xFF111111, 0xFF222222}},
        {"PNG", pngOf(twoRows), twoRows.pixels},
    };
    for (const auto& [kind, file, expected] : cases) {
        const auto decoded = gpu::decodeImageFile(file);
        ASSERT_TRUE(decoded) << kind;
        EXPECT_EQ(decoded->levels[0].pixels, expected) << kind;
        // A PNG ends in a marker without pixels, so losing one byte would not touch the picture;
        // the other files end in pixel data.
        const size_t cut = kind == std::string_view("PNG") ? file.size() / 2 : file.size() - 1;
        EXPECT_FALSE(gpu::decodeImageFile(std::span(file).first(cut))) << kind;
    }
}

TEST(ImageFiles, DdsLevelsHalveAndOversizedOnesAreRefused)
{
    // The header claims nine levels, but 2 by 1 halves to 1 by 1 at the second, whose bytes 0FF0
    // read as 0xF00F, opaque blue.
    const auto decoded = gpu::decodeImageFile(ddsHeader(2, 1, 9, "") + hex("0000 0000 0FF0"));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->levels.size(), 2u);
    EXPECT_EQ(decoded->levels[1].pixels, Pixels{0xFF0000FF});
    // 0x80000000 times 2 wraps to zero in 32 bits, so the size has to be checked in a wider type.
    EXPECT_FALSE(gpu::decodeImageFile(ddsHeader(0x80000000, 2, 1, "") + hex("0000")));
}

TEST(ImageFiles, JpegIsDecodedOrRefused)
{
    const Bytes file = jpegOfOneColor(0xC08040);
    const auto decoded = gpu::decodeImageFile(file);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(isColor(decoded->levels[0].at(0, 0), 0xC08040));
    EXPECT_FALSE(gpu::decodeImageFile(std::span(file).first(file.size() / 2)));
}

} // namespace
