/*
 * Pins down how the byte reader and writer, the formatter and the number parsers behave at their
 * limits: the end of the data, a full buffer, an argument of the wrong type, text that is no
 * number.
 */
#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "tests/support/bytes.h"

#include <array>
#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleEndianAndStaysFailedAfterTheEnd)
{
    const Bytes file = hex("FE FF 78 56 34 12 61 62 00 63 01");
    ByteReader in(file);
    EXPECT_EQ(in.i16(), -2);
    EXPECT_EQ(in.u32(), 0x12345678u);
    EXPECT_EQ(in.text<4>().view(), "ab");
    EXPECT_TRUE(in.ok());
    // One byte is left, too few for a u16. After that failure even the u8 that would fit reads as
    // 0.
    EXPECT_EQ(in.u16(), 0);
    EXPECT_EQ(in.u8(), 0);
    EXPECT_FALSE(in.ok());
}

TEST(ByteReader, AnUnterminatedTextFails)
{
    const Bytes file = hex("61 00 62");
    ByteReader in(file);
    EXPECT_EQ(in.terminatedText(), "a");
    EXPECT_EQ(in.terminatedText(), "");
    EXPECT_FALSE(in.ok());
}

TEST(ByteWriter, AFixedBufferRefusesWhatDoesNotFit)
{
    std::array<std::byte, 6> buffer;
    ByteWriter out(buffer);
    out.i16(-2);
    // The limit of 3 includes the terminator, so "ab" and a zero are written. That makes 5 of 6
    // bytes, too many for another u16.
    out.text("abcd", 3);
    EXPECT_TRUE(out.ok());
    out.u16(1);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.take(), hex("FE FF 61 62 00"));
}

TEST(Format, ConversionsAreCheckedAgainstTheirArguments)
{
    EXPECT_EQ(str_Format("%-3s|%03ld|%0.3i|%X|%.1f%%", "a", -5, 7, -1, 2.5), "a  |-05|007|FFFFFFFF|2.5%");
    EXPECT_EQ(str_Format("%s %d %n %s %", 1, "a", 2), "%s %d %n %s %");
    EXPECT_EQ(str_Format("%99999999d", 1), "%99999999d");
}

TEST(Strings, NumbersAreReadFromTheStartOfAText)
{
    EXPECT_EQ(str_ToInt(" -12abc"), -12);
    EXPECT_EQ(str_ToInt("x1"), 0);
    EXPECT_EQ(str_ToFloat("+.5;"), 0.5);
    EXPECT_EQ(str_ToFloat("nan"), 0.0);
}
