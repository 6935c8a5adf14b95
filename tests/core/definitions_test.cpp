/*
 * Tests the readers of definition files, from single lines up to sections. The line readers split
 * text into tokens and hand them with a line number to a callback, which a small recorder turns
 * into one string to compare. The section reader is given the same text in two file forms, then a
 * compiled file built byte by byte and damaged in one place at a time.
 */
#include "core/base/format.h"
#include "core/files/cfg_file.h"
#include "core/files/def_reader.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

#include <gtest/gtest.h>

namespace {

std::string bracketed(const DefTokens& tokens)
{
    std::string text;
    for (int i = 0; i < tokens.count; ++i)
        text += str_Format("[%s]", tokens[i]);
    return text;
}

// Notes each call, and stops at the keyword "stop".
struct Transcript {
    int operator()(const DefTokens* tokens, int line) const
    {
        text += str_Format("%d%s ", line, tokens ? bracketed(*tokens) : ".");
        return tokens && tokens->is(0, "stop") ? 5 : 0;
    }

    mutable std::string text;
};

TEST(DefinitionLines, SplitIntoTokens)
{
    // A run of separators counts as one, and quotes keep separators inside a token. A semicolon
    // starts a comment even between quotes, so "a;b" yields only a. The space before a comment
    // leaves an empty last token.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {" \tkey = 1,,2", "[key][=][1][2]"},
        {"a b ; comment", "[a][b][]"},
        {"\"two, words\",third", "[two, words][third]"},
        {"say \"a;b\"", "[say][a]"},
        {"in\"side \"\"\" x", "[in][side ][x]"},
        {"  ; nothing", ""},
    };
    for (const auto& [line, tokens] : cases)
        EXPECT_EQ(bracketed(def_Tokenize(line)), tokens) << line;

    // A line has at most 30 tokens, and the last one takes the rest of the line as it stands. A
    // single token is cut at 1000 characters.
    std::string words = "1";
    for (int word = 2; word <= 32; ++word)
        words += str_Format(" %d", word);
    EXPECT_EQ(def_Tokenize(words)[29], "30 31 32");
    EXPECT_EQ(def_Tokenize(std::string(5000, 'x'))[0].size(), 1000u);
}

TEST(DefinitionLines, ReachTheHandlerWithTheirNumbers)
{
    // Blank and comment lines are counted but not handed over, so b comes with number 4. Only CR
    // LF ends a line here; a lone LF stays inside the token.
    const struct {
        std::string_view file;
        std::string_view calls;
        int result;
    } cases[] = {
        {"", "1. ", 0},
        {"a\r\n\r\n// note\r\nb 2", "1[a] 4[b][2] 5. ", 0},
        {"a\nb\r\n", "1[a\nb] 2. ", 0},
        {"a\r\nstop\r\nb\r\n", "1[a] 2[stop] ", 5},
    };
    for (const auto& [file, calls, result] : cases) {
        writeFile("plain.def", file);
        const Transcript transcript;
        EXPECT_EQ(def_ReadFile("plain.def", transcript, kPlainTextKey), result);
        EXPECT_EQ(transcript.text, calls);
    }
    EXPECT_EQ(def_ReadFile("absent.def", Transcript(), kPlainTextKey), kDefFileMissing);
}

TEST(DefinitionLines, AreRestoredFromTheScrambledForm)
{
    // From the key 1 the state goes 0x5BD12A65, 0xAAFE928A: the keystream is 65 8A.
    const Transcript transcript;
    writeFile("hand.def", hex("FFFFFFFF E1 0A"));
    def_ReadFile("hand.def", transcript, 1);
    // Three bytes are too few for the four that stand before the text, so the file reads as empty
    // and only the closing call comes.
    writeFile("short.def", "abc");
    def_ReadFile("short.def", transcript, 1);
    writePackedText("items.def", "a\nb\n");
    def_ReadFile("items.def", transcript, kDefinitionKey);
    EXPECT_EQ(transcript.text, "1[ok] 2. 1. 1[a] 2[b] 3. ");
}

TEST(DefinitionLines, LooseTextsEndLinesEitherWayAndSplitLongOnes)
{
    const Transcript transcript;
    // The line of "d" has 698 characters before its CR LF, which still count as one line end.
    writeFile("loose.cfg", "a\r\nb\n" + std::string(699, '/') + "c\n" + std::string(697, ' ') + "d\r\ne\n");
    EXPECT_EQ(file_ReadLines("loose.cfg", transcript), 0);
    EXPECT_EQ(transcript.text, "1[a] 2[b] 4[c] 5[d] 6[e] 7. ");
}

TEST(SectionedDefinitions, TextAndCompiledFormsReadAlike)
{
    for (const std::string_view name : {"text.def", "compiled.kda"}) {
        SCOPED_TRACE(name);
        writePackedText(name, "stray = 1\n[FIRST_1]\n\tRate = 2.9, -7 ; note\nTEXT = one\n; TEXT = no\ntext = 1e5 two\n"
                              "[lower]\nTEXT = hidden\n[EMPTY]\n[LAST]\nbare = ,\nafter = 1\n");
        CfgFile file;
        ASSERT_TRUE(cfg_LoadFile(name, file));

        // This lookup also makes FIRST_1 the current section, which the calls after it rely on.
        // The number 2.9 is cut to 2 as an integer and written out with six decimals as text.
        const CfgItem* rate = cfg_GetLabelValue("first_1", "RATE", 1, file);
        ASSERT_TRUE(rate);
        EXPECT_EQ(rate->integer, 2);
        EXPECT_EQ(rate->text, "2.900000");
        EXPECT_EQ(cfg_GetCurrentValue("rate", 2, file)->real, -7.0f);
        EXPECT_FALSE(cfg_GetCurrentValue("rate", 3, file));

        // Each of these calls moves on to the next TEXT entry, so their order matters: the first
        // gives "one", the second joins the values of the later entry, and the third finds no
        // more.
        EXPECT_EQ(cfg_GetValue("TEXT", 1, file)->text, "one");
        EXPECT_EQ(cfg_GetString("TEXT", file)->text, "1e5, two");
        EXPECT_FALSE(cfg_GetValue("TEXT", 1, file));
        EXPECT_FALSE(cfg_FindLabel("lower", file));
        EXPECT_FALSE(cfg_GetLabelValue("LAST", "after", 1, file));
    }
}

// With a seed of 0 the keystream changes nothing.
Bytes handMadeSections()
{
    // The string table starts at 0x38 = 56, behind the 20 byte header and 36 bytes of tables.
    // Strings are numbered from 1, so 1 is "A" and 2 is "k".
    return bytesOf("CBIN") + hex("38000000 04000000 02000000 00000000") + hex("01000000 01000000 01000000") +
           hex("02000000 01000000 00000000 00000000") + hex("01000000 04000000") + hex("41 00 6B 00");
}

TEST(SectionedDefinitions, CompiledFilesAreChecked)
{
    CfgFile file = cfg_Parse(handMadeSections()).value();
    EXPECT_EQ(cfg_GetLabelValue("a", "K", 1, file)->text, "A");

    // The string table's offset, size and count; each count and string number of the tables; a type; a terminator.
    for (const std::size_t offset : {4, 8, 12, 20, 24, 28, 32, 36, 48, 52, 59}) {
        Bytes damaged = handMadeSections();
        // 0x70 is 112, more than the 60 bytes of the file, so as an offset, size, count or string
        // number it points outside.
        damaged[offset] = std::byte(0x70);
        EXPECT_FALSE(cfg_Parse(damaged)) << offset;
    }
}

} // namespace
