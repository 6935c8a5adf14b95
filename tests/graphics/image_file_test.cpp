/*
 * Checks the picture loaders against small files spelled out in hex and against files made by the
 * sample writers. A test builds the bytes, usually writes them to disk, loads them and compares
 * pixels, which come back with the top row first whatever order the file uses. TGA and PCX load
 * into 32-bit pixels, PCX also into indices or in bands of rows, and pcx_LoadImage gives the plain
 * indexed form of PCX and BMP files. Damaged input has to be reported by its result code, with no
 * old pixels left behind.
 */
#include "graphics/image_file.h"
#include "graphics/indexed_image.h"
#include "sample/formats/bmp.h"
#include "sample/formats/pcx.h"
#include "sample/formats/tga.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Pixels = std::vector<std::uint32_t>;
using Indices = std::vector<std::uint8_t>;

// Three pixels wide in lines of four bytes, and two high.
Bytes pcxHeader(std::string_view planes)
{
    // The corners are inclusive, so 2, 1 means 3 x 2. The fillers put the plane count at byte 65
    // and the line length of 4 at bytes 66 and 67, and bring the header to 128 bytes.
    return hex("0A 05 01 08 0000 0000 0200 0100") + Bytes(53) + hex(planes) + hex("0400") + Bytes(60);
}

// Entry 1 is 0x102030 and entry 2 is 0x405060.
Bytes pcxPalette()
{
    // The marker 0C is followed by 768 bytes of colours: nine written out here and 759 of filler.
    return hex("0C 000000 102030 405060") + Bytes(759);
}

TEST(Tga, EveryKindDecodesBottomRowFirst)
{
    // Colours are stored blue first, so 010203 becomes 0xFF030201. The rows come out in reverse
    // file order even with the top-down mark. In the run case, FF asks for 128 pixels where two
    // are left, and the surplus is dropped.
    const struct {
        const char* kind;
        const char* file;
        Pixels pixels;
    } cases[] = {
        {"24 bits after an identifier",
         "01 00 02 0000 0000 00 0000 0000 0100 0200 18 00 AA  010203 040506",
         {0xFF060504, 0xFF030201}},
        {"32 bits, marked top-down",
         "00 00 02 0000 0000 00 0000 0000 0100 0200 20 20  01020304 05060708",
         {0x08070605, 0x04030201}},
        {"grey", "00 00 03 0000 0000 00 0000 0000 0100 0200 08 00  11 22", {0xFF222222, 0xFF111111}},
        {"colour map",
         "00 01 01 0000 0200 18 0000 0000 0100 0200 08 00  010203 040506  01 00",
         {0xFF030201, 0xFF060504}},
        {"a run past the end",
         "00 00 0A 0000 0000 00 0000 0000 0100 0300 18 00  00 010203  FF 040506",
         {0xFF060504, 0xFF060504, 0xFF030201}},
        {"16 bits", "00 00 02 0000 0000 00 0000 0000 0100 0200 10 00  FFFF FFFF", {0, 0}},
    };
    for (const auto& [kind, file, pixels] : cases) {
        writeFile("sky_overhead.tga", hex(file));
        ImageData image;
        EXPECT_EQ(image_LoadTGA(image, "sky_overhead.tga"), ImageResult::Ok) << kind;
        EXPECT_EQ(image.pixels, pixels) << kind;
        // The name loses its extension and is cut to eight characters.
        EXPECT_EQ(image.name, "sky_over");
    }
}

TEST(Tga, RunLengthAndPaletteFilesReadBackAsThePicture)
{
    // Runs, single pixels and a row longer than one packet.
    const sample::Picture picture = sample::Picture::generate(130, 3, [](float u, float v) {
        return u < 0.3f || v > 0.6f ? 0xFF204060 : u < 0.5f ? 0xFF000000 : 0xFFC0A080;
    });
    sample::Picture single(130, 3, 0xFF204060);
    // This breaks the middle row's run at its last pixel, after 129 equal ones.
    single.at(129, 1) = 0xFFFFFFFF;
    // The cast gives both pointers one type, without which the list's type could not be deduced.
    for (const sample::Picture* original : {&picture, static_cast<const sample::Picture*>(&single)}) {
        for (const sample::TgaLayout layout : {sample::TgaLayout::RunLength, sample::TgaLayout::Palette}) {
            ImageData image;
            ASSERT_EQ(image_DecodeTGA(image, sample::writeTga(*original, layout)), ImageResult::Ok);
            ASSERT_EQ(image.pixels.size(), std::size_t(130 * 3));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 130; ++x)
                    ASSERT_EQ(image.pixels[std::size_t(y * 130 + x)], original->at(x, y)) << x << ", " << y;
        }
    }
    EXPECT_TRUE(sample::writeTga(sample::Picture(4, 4, 0x80FFFFFF), sample::TgaLayout::Palette).empty())
        << "a palette holds no alpha";
}

TEST(Pcx, PaddingIsDroppedExceptByThePlainLoader)
{
    // C2 01 is a run of two. The first line is 1, 1, 2 and a padding byte 7; the second is four
    // 2s, the last of them padding.
    writeFile("mapped.pcx", pcxHeader("01") + hex("C2 01 02 07  C4 02") + pcxPalette());
    // A line holds its red, green and blue parts one after another, four bytes each. CC 01 is a
    // run of twelve, which crosses all three parts of the second line.
    writeFile("planes.pcx", pcxHeader("03") + hex("C4 11  C4 22  33 34 35 00  CC 01"));

    ImageData image;
    ASSERT_EQ(image_LoadPCX(image, "mapped.pcx"), ImageResult::Ok);
    EXPECT_EQ(image.pixels, (Pixels{0xFF102030, 0xFF102030, 0xFF405060, 0xFF405060, 0xFF405060, 0xFF405060}));
    ASSERT_EQ(image_LoadPCX(image, "planes.pcx"), ImageResult::Ok);
    EXPECT_EQ(image.pixels, (Pixels{0xFF112233, 0xFF112234, 0xFF112235, 0xFF010101, 0xFF010101, 0xFF010101}));

    ImageData8 indexed;
    ASSERT_EQ(image_LoadPCX8(indexed, "mapped.pcx"), ImageResult::Ok);
    EXPECT_EQ(indexed.pixels, (Indices{1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(indexed.palette[2], 0x405060u);
    // A width of 3 is not a power of two, so no flag is set.
    EXPECT_FALSE(indexed.flags.any());

    const auto plain = pcx_LoadImage("mapped.pcx");
    ASSERT_TRUE(plain);
    // The plain loader keeps whole four-byte lines, so the padding 7 shows up among the pixels.
    EXPECT_EQ(plain->pixels, (Indices{1, 1, 2, 7, 2, 2, 2, 2}));
    // This palette is a flat list of bytes, three to an entry, so entry 1 starts at index 3.
    EXPECT_EQ(plain->palette[3], 0x10);
}

TEST(Pcx, BandsOfRowsMakeUpThePicture)
{
    writeFile("mapped.pcx", pcxHeader("01") + hex("C2 01 02 07  C4 02") + pcxPalette());
    writeFile("planes.pcx", pcxHeader("03") + hex("C4 11  C4 22  33 34 35 00  CC 01"));
    // The second line has 2 of its 12 bytes.
    writeFile("cut.pcx", pcxHeader("03") + hex("C4 11  C4 22  33 34 35 00  C2 01"));
    // A band is handed over only when complete: the cut file yields its first row in bands of one,
    // but nothing in bands of two. A band taller than the picture holds just the rows there are.
    const struct {
        const char* file;
        int bandRows;
        std::vector<int> tops;
        Pixels pixels;
        ImageResult result = ImageResult::Ok;
    } cases[] = {
        {"mapped.pcx", 1, {0, 1}, {0xFF102030, 0xFF102030, 0xFF405060, 0xFF405060, 0xFF405060, 0xFF405060}},
        {"planes.pcx", 5, {0}, {0xFF112233, 0xFF112234, 0xFF112235, 0xFF010101, 0xFF010101, 0xFF010101}},
        {"cut.pcx", 1, {0}, {0xFF112233, 0xFF112234, 0xFF112235}, ImageResult::Damaged},
        {"cut.pcx", 2, {}, {}, ImageResult::Damaged},
        {"none.pcx", 1, {}, {}, ImageResult::Missing},
    };
    for (const auto& [file, bandRows, tops, pixels, result] : cases) {
        std::vector<int> seenTops;
        Pixels seen;
        int seenWidth = 0;
        EXPECT_EQ(image_ReadPCXBands(
                      file, bandRows, [&](int width, int) { seenWidth = width; },
                      [&](int top, std::span<const std::uint32_t> band) {
                          seenTops.push_back(top);
                          seen.insert(seen.end(), band.begin(), band.end());
                      }),
                  result)
            << file;
        EXPECT_EQ(seenTops, tops) << file;
        EXPECT_EQ(seen, pixels) << file;
        // The size is announced before any row is decoded, so even the damaged file reports 3; a
        // missing one never calls back.
        EXPECT_EQ(seenWidth, result == ImageResult::Missing ? 0 : 3) << file;
    }
}

TEST(Bmp, RowsAreFlippedAndStayPacked)
{
    const auto bmp = [](std::string_view size, std::string_view colorCount) {
        // Four pixels of four bits make a row of two bytes, so the file ends with two rows, the
        // bottom one first.
        return bytesOf("BM") + Bytes(16) + hex(size) + hex("0100 0400") + Bytes(16) + hex(colorCount) + Bytes(4) +
               hex("01020300 04050600  0110 1001");
    };
    writeFile("a.bmp", bmp("04000000 02000000", "02000000"));
    const auto image = pcx_LoadImage("a.bmp");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelBits, 4);
    EXPECT_EQ(image->pixels, (Indices{0x10, 0x01, 0x01, 0x10}));
    // Palette entries are stored blue first with a spare byte, so 04050600 becomes 6, 5, 4 at
    // index 3.
    EXPECT_EQ(image->palette[3], 6);

    // Refused in turn are 257 colours, a height of -2, and three rows where the file has pixels
    // for two.
    for (const Bytes& file : {bmp("04000000 02000000", "01010000"), bmp("04000000 FEFFFFFF", "02000000"),
                              bmp("04000000 03000000", "02000000")}) {
        writeFile("a.bmp", file);
        EXPECT_FALSE(pcx_LoadImage("a.bmp"));
    }
}

// The file is no longer than two packets of the longest run need, and one byte short of that is damaged.
TEST(Tga, TheLongestRunsFillAPictureFromTheFewestBytes)
{
    // The picture is 256 x 1. Two packets of four bytes fill it, so a size check that expects at
    // least a byte per pixel would wrongly refuse this file.
    const Bytes header = hex("00 00 0A 0000 0000 00 0000 0000 0001 0100 18 00");
    ImageData image;
    ASSERT_EQ(image_DecodeTGA(image, header + hex("FF 010203  FF 040506")), ImageResult::Ok);
    Pixels expected(128, 0xFF030201);
    expected.resize(256, 0xFF060504);
    EXPECT_EQ(image.pixels, expected);
    EXPECT_EQ(image_DecodeTGA(image, header + hex("FF 010203  FF 0405")), ImageResult::Damaged);
}

TEST(ImageFiles, DamagedOnesLeaveNoPixels)
{
    // The huge picture is 32767 x 32767, almost 4 GB of pixels, and is refused for memory, not for
    // its missing data. In "wider than its lines" the line length is 0 because the rest of the
    // header is zeros.
    const struct {
        const char* why;
        ImageResult (*load)(ImageData&, std::string_view);
        Bytes file;
        ImageResult result = ImageResult::Damaged;
    } cases[] = {
        {"half a header", image_LoadTGA, hex("00 00 02 0000")},
        {"pixels missing", image_LoadTGA, hex("00 00 02 0000 0000 00 0000 0000 0100 0200 18 00  010203")},
        {"index beyond the map", image_LoadTGA, hex("00 01 01 0000 0100 18 0000 0000 0100 0100 08 00  010203  01")},
        {"huge", image_LoadTGA, hex("00 00 02 0000 0000 00 0000 0000 FF7F FF7F 18 00"), ImageResult::NoMemory},
        {"no palette", image_LoadPCX, pcxHeader("01") + hex("C4 01 C4 01")},
        {"lines missing", image_LoadPCX, pcxHeader("03") + hex("CC 01")},
        {"wider than its lines", image_LoadPCX, hex("0A 05 01 08 0000 0000 0200 0100") + Bytes(1000)},
        {"four bits", image_LoadPCX, hex("0A 05 01 04") + Bytes(1000), ImageResult::NotEightBits},
    };
    for (const auto& [why, load, file, result] : cases) {
        writeFile("bad", file);
        ImageData image;
        // The image holds pixels beforehand, so the check for emptiness shows that a failed load
        // clears old contents.
        image_Alloc(image, 2, 2);
        EXPECT_EQ(load(image, "bad"), result) << why;
        EXPECT_TRUE(image.pixels.empty()) << why;
    }
    ImageData image;
    EXPECT_EQ(image_LoadTGA(image, "absent.tga"), ImageResult::Missing);
}

TEST(ImageFiles, TheSampleWritersComeBackUnchanged)
{
    sample::Picture picture(256, 8, 0xFFC0D0E0);
    // The gradient is grey and 200 pixels long, so the picture keeps few enough colours for a
    // palette.
    picture.gradientAcross({0, 2, 200, 3}, 0xFF000000, 0xFFFFFFFF);
    writeFile("a.tga", sample::writeTga(picture));
    writeFile("a.pcx", sample::writePcx(picture));
    writeFile("b.pcx", sample::writePcx(sample::toIndexed(picture)));

    ImageData image;
    // Only the first entry spells out its type; the others are converted to it.
    for (const auto& [load, name] :
         {std::pair(&image_LoadTGA, "a.tga"), {image_LoadPCX, "a.pcx"}, {image_LoadPCX, "b.pcx"}}) {
        ASSERT_EQ(load(image, name), ImageResult::Ok) << name;
        EXPECT_TRUE(std::ranges::equal(image.pixels, picture.pixels())) << name;
    }
    EXPECT_TRUE(image.flags.has(ImageFlag::PowerOfTwo));
    EXPECT_EQ(image.log2Width, 8);
    // The mask is the height less one, 8 - 1 = 7, which wraps a row number when the height is a
    // power of two.
    EXPECT_EQ(image.heightMask, 7u);

    // This marks the bottom row, which a BMP stores first, so a missing flip would move it. Its
    // colour is then looked up through the palette.
    picture.at(3, 7) = 0xFF010101;
    const sample::IndexedPicture indexed = sample::toIndexed(picture);
    writeFile("a.bmp", sample::writeBmp(indexed));
    const auto bmp = pcx_LoadImage("a.bmp");
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->pixels, indexed.indices);
    EXPECT_EQ(bmp->palette[3 * indexed.at(3, 7)], 0x01);
}

} // namespace
