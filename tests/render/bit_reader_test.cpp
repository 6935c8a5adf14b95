/*
 * Compares the bit reader with a slow reference that picks single bits out of the bytes, then
 * checks how it behaves once it has run out. A read that doesn't fit gives zero and marks the
 * reader as failed, and the mark stays until bytes are attached again.
 */
#include "render/terrain/bit_reader.h"

#include <gtest/gtest.h>

namespace {

// Bit `index` of the bytes, counting from the least significant bit of the first.
std::uint32_t bitAt(ByteSpan bytes, std::size_t index)
{
    return (std::uint32_t(bytes[index / 8]) >> (index % 8)) & 1;
}

} // namespace

// Fields of every width from every bit of a byte, up to the last bit of the bytes and past it.
TEST(BitReader, FieldsAreReadLeastSignificantBitFirstUpToTheEnd)
{
    const std::array<std::byte, 6> bytes{std::byte(0xA5), std::byte(0x3C), std::byte(0xF0),
                                         std::byte(0x0F), std::byte(0x96), std::byte(0x7E)};
    constexpr std::size_t kBits = bytes.size() * 8;
    for (std::uint32_t width = 1; width <= 16; ++width) {
        // The starts run on until a field ends eight bits past the bytes: with 48 bits, a width of
        // 16 fits from bits 0 to 32 and fails from 33 to 40.
        for (std::size_t first = 0; first + width <= kBits + 8; ++first) {
            BitReader reader;
            bitreader_Attach(reader, bytes);
            bitreader_Seek(reader, {first / 8, first % 8});
            std::uint32_t expected = 0;
            const bool fits = first + width <= kBits;
            for (std::uint32_t bit = 0; fits && bit < width; ++bit)
                expected |= bitAt(bytes, first + bit) << bit;
            EXPECT_EQ(bitreader_Read(reader, width), expected) << width << " bits from bit " << first;
            EXPECT_EQ(reader.failed, !fits) << width << " bits from bit " << first;
        }
    }
}

TEST(BitReader, AFailedReaderGivesZeroUntilItIsGivenOtherBytes)
{
    const std::array<std::byte, 8> bytes{std::byte(0xFF), std::byte(0xFF), std::byte(0xFF), std::byte(0xFF),
                                         std::byte(0xFF), std::byte(0xFF), std::byte(0xFF), std::byte(0xFF)};
    BitReader reader;
    bitreader_Attach(reader, bytes);
    // This is bit 60 of 64, so a read of eight lacks four bits.
    bitreader_Seek(reader, {7, 4});
    EXPECT_EQ(bitreader_Read(reader, 8), 0u);
    // The eight bits here do exist, yet the earlier failure still holds.
    bitreader_Seek(reader, {0, 0});
    EXPECT_EQ(bitreader_Read(reader, 8), 0u);
    EXPECT_TRUE(reader.failed);

    bitreader_Attach(reader, bytes);
    EXPECT_EQ(bitreader_Read(reader, 8), 0xFFu);
    EXPECT_FALSE(reader.failed);
}
