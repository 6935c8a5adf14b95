/*
 * Checks the bytes of PCX and TGA pictures made from snapshots, then has the game's own PCX loader
 * read a large one back.
 */
#include "mission/screenshot.h"

#include "graphics/image_file.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

#include <gtest/gtest.h>

namespace {

Bytes from(const Bytes& file, std::size_t offset)
{
    return {file.begin() + offset, file.end()};
}

TEST(Screenshot, PcxRunsCrossPlanesAndEscapeHighBytes)
{
    const Bytes file = screenshot_EncodePCX({3, 1, {0xFF100005, 0xFF100005, 0xFFC70006}});
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 19), hex("0A 05 01 08 0000 0000 0200 0000 4B00 4B00 0F0F0F"));
    EXPECT_EQ(Bytes(file.begin() + 64, file.begin() + 70), hex("00 03 0400 0100"));
    // Each plane's row is padded to 4 bytes, so red's pad and green's four zeros join as C5 00. C7
    // needs a run of one, because bytes from C0 up mark runs.
    EXPECT_EQ(from(file, 128), hex("C2 10  C1 C7  C5 00  C2 05  06  00"));
}

TEST(Screenshot, TgaPacketsGoBottomUpAndIgnoreAlpha)
{
    const Bytes file = screenshot_EncodeTGA({4, 2, {1, 2, 3, 0xFF000003, 7, 7, 7, 0x010203}});
    EXPECT_EQ(file, hex("00 00 0A 0000000000 0000 0000 0400 0200 18 00") + hex("82 070000  00 030201") +
                        hex("01 010000 020000  81 030000"));
}

TEST(Screenshot, TheGameReadsAVeryWidePictureBack)
{
    Snapshot picture{3001, 2};
    for (std::uint32_t i = 0; i < 6002; ++i)
        picture.pixels.push_back(0xFF000000 | (i < 500 ? 0xC0C0C0 : i * 2654435761u));
    writeFile("wide.pcx", screenshot_EncodePCX(picture));

    ImageData image;
    ASSERT_EQ(image_LoadPCX(image, "wide.pcx"), ImageResult::Ok);
    // PCX keeps no alpha here, so it is set before comparing.
    for (std::uint32_t& pixel : image.pixels)
        pixel |= 0xFF000000;
    EXPECT_TRUE(image.pixels == picture.pixels);
}

} // namespace
