/*
 * Tests file access from the archive format up to the tables read through it. Archives and text
 * tables are laid out by hand, read back, and then damaged one byte at a time to see them refused.
 * Other tests cover the order of archives and loose files, the logs, the text lookups and the
 * builder of sample data. The opened archives, the logs and the text tables are global, so tests
 * open, close or free them in a set order.
 */
#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/memory.h"
#include "core/base/text_macros.h"
#include "core/files/archive.h"
#include "core/files/text_lookup.h"
#include "core/files/text_table.h"
#include "sample/data_set.h"
#include "sample/formats/archive.h"
#include "tests/support/bytes.h"
#include "tests/support/game_files.h"

#include <array>
#include <gtest/gtest.h>
#include <utility>

namespace {

std::string load(std::string_view name)
{
    const HeapBytes file = file_LoadFileEx(name);
    return file ? std::string(bytes_AsText(file.bytes())) : "<missing>";
}

// A failed read returns a negative count, which is raised to 0 before it is used as a size.
std::string readSome(std::size_t count)
{
    Bytes buffer(count);
    buffer.resize(std::max(file_Read(buffer), 0));
    return std::string(bytes_AsText(buffer));
}

// Two records of 20 bytes, out of order; "b" is scrambled.
Bytes handMadeArchive()
{
    // The header gives its own size (20), two records of 20 bytes and a directory at 25. The data
    // lies between: "one" at 20 and the two scrambled bytes at 23 (0x17). The directory fills the
    // rest, up to 65 bytes.
    return hex("14000000 00000000 02000000 14000000 19000000") + bytesOf("one") + hex("85 0C") +
           hex("01000000 17000000 02000000 00000000") + bytesOf("b") + hex("000000") +
           hex("00000000 14000000 03000000 00000000") + bytesOf("A.x") + hex("00");
}

TEST(Archive, ReadsOneLaidOutByHand)
{
    writeFile("setup/hand.pff", handMadeArchive());
    ASSERT_EQ(res_OpenArchive("HAND.PFF", "", "Setup"), ArchiveSetResult::Open);

    // Case and trailing spaces do not matter, but a folder in front of the name does.
    EXPECT_EQ(load("a.X  "), "one");
    EXPECT_EQ(load("folder\\a.x"), "<missing>");

    // The seed 0x6C3A91D7 rotated by 5 and by 10 bits ends in ED and B0.
    EXPECT_EQ(load("B"), "\x68\xBC");
    // Loading a whole file unscrambles it: 85 xor ED is 68, 0C xor B0 is BC. Reading through an
    // open file hands out the stored bytes as they are.
    ASSERT_TRUE(file_OpenEx("b"));
    EXPECT_EQ(readSome(2), "\x85\x0C");
}

TEST(Archive, DamagedOnesAreRefused)
{
    // Each case changes one byte. The directory at 0x20 = 32 would need 40 bytes and end at 72,
    // past the 65 there are. Offsets 11 and 36 are the top bytes of the count and of a size, so
    // 0x80 there makes the size negative.
    const struct {
        const char* why;
        std::size_t offset;
        int value;
    } cases[] = {
        {"short header", 0, 19},           {"count beyond the file", 11, 0x40},     {"record too long", 12, 37},
        {"record without a name", 12, 16}, {"directory beyond the file", 16, 0x20}, {"data beyond the file", 29, 0x7F},
        {"negative size", 36, 0x80},
    };
    for (const auto& [why, offset, value] : cases) {
        Bytes archive = handMadeArchive();
        archive[offset] = std::byte(value);
        writeFile("bad.pff", archive);
        EXPECT_EQ(res_OpenArchive("bad.pff", "", ""), ArchiveSetResult::MainMissing) << why;
    }
}

class FileLayer : public testing::Test {
protected:
    void SetUp() override
    {
        // "both" exists in the two archives and as a loose file, each time with other content, so
        // the text that is read tells which source won.
        writeFile("main.pff",
                  sample::writeArchive({{"both", bytesOf("0123456789")}, {"next", bytesOf("secret"), true}}));
        writeFile("extra.pff", sample::writeArchive({{"both", bytesOf("extra")}, {"extra", bytesOf("x")}}));
        writeFile("Both", "abcdefghij");
        writeFile("Sub/Loose.txt", "loose");
        ASSERT_EQ(res_OpenArchive("main.pff", "extra.pff", ""), ArchiveSetResult::Open);
    }
};

TEST_F(FileLayer, LooseFilesCountOnlyWhenAskedForOrWithoutArchives)
{
    EXPECT_EQ(load("both"), "0123456789");
    EXPECT_EQ(load("extra"), "x");
    EXPECT_FALSE(file_Exists("sub\\loose.txt"));
    {
        // While this lives, loose files go first and the archives fill in what is missing. The
        // archive order returns at the end of the block, so the loose file found after it is due
        // to the closed archive.
        const LooseFirstScope looseFirst;
        EXPECT_EQ(load("both"), "abcdefghij");
        EXPECT_EQ(load("next"), "secret");
    }
    res_CloseArchive();
    EXPECT_EQ(load("sub\\LOOSE.TXT"), "loose");
    EXPECT_EQ(load("sub"), "<missing>");
}

TEST_F(FileLayer, ReadsStayInsideTheFileAndTheBuffer)
{
    for (const bool loose : {false, true}) {
        const LooseFirstScope order(loose);
        ASSERT_TRUE(file_OpenEx("both"));
        EXPECT_EQ(file_Seek(-4, SeekFrom::End), 6);
        // The step to -1 is refused and leaves the position at 6, so the next step by 1 gives 7
        // and three bytes remain to be read.
        EXPECT_EQ(file_Seek(-7, SeekFrom::Current), -1);
        EXPECT_EQ(file_Seek(1, SeekFrom::Current), 7);
        EXPECT_EQ(readSome(8), loose ? "hij" : "789");
        EXPECT_EQ(readSome(8), "");

        std::array<std::byte, 9> buffer;
        // An empty buffer asks for the size. One of 9 bytes is too small for the 10 of the file,
        // but reading from offset 8 needs only 2.
        EXPECT_EQ(file_RawLoaderEx("both", {}), 10);
        EXPECT_EQ(file_RawLoaderEx("both", buffer), -1);
        EXPECT_EQ(file_RawLoadBlockEx("both", buffer, 8), 2);
    }
}

TEST_F(FileLayer, NamesCannotLeaveTheGameFolder)
{
    const LooseFirstScope looseFirst;
    for (const std::string& name :
         {platform::currentFolder() + "/Both", std::string("sub\\..\\Both"), std::string("sub/../Both")}) {
        // Shows that the path really leads to a file, so that the refusals below are due to the
        // name and not to a missing file.
        ASSERT_TRUE(platform::fileExists(name));
        EXPECT_FALSE(file_Exists(name) || file_OpenLoose(name) || file_Create(name) || file_Save(name, {})) << name;
    }
    EXPECT_TRUE(file_Save("two..dots", {}));
}

TEST_F(FileLayer, KeepsItsLogs)
{
    writeFile("_filelog.txt", "from an earlier run\n");
    // Turning the log on discards what the file held. Only loads and opens are noted, not the
    // check for existence, and files from an archive are marked PFF.
    file_SetLogging(true);
    file_Exists("both");
    load("Next");
    file_OpenLoose("both");
    file_SetLogging(false);
    EXPECT_EQ(readTextFile("_filelog.txt"), "PFF LOADED FILE: Next\nLOADED FILE: both\n");

    errlog_Write("unheard");
    errlog_Init(true);
    // The text has to be written as it is and not used as a format, or the %s would ask for an
    // argument.
    errlog_Write("100%s");
    errlog_Init(false);
    EXPECT_TRUE(readTextFile("_errlog.txt").starts_with("100%s - "));
}

// Sections "S" and "T", with one key each.
Bytes handMadeTextTable()
{
    // The section table stands at 0x35 = 53, behind two 16 byte entries and the texts. Text
    // offsets count from 48, so 3 is "!". Key list offsets count from 57, just after the section
    // count: 20 leads to 77, the "a". Entries are numbered across sections, which makes T's key
    // entry 1.
    return hex("00000000 35000000 00000000 02000000") + hex("00000000 00000000 00000000 00000000") +
           hex("03000000 00000000 00000000 00000000") + hex("68 69 00 21 00") +
           hex("02000000 14000000 01000000 16000000 01000000") + hex("53 00 54 00 61 00 62 00");
}

TEST(TextTable, ReadsOneLaidOutByHand)
{
    writeFile("hand.bin", handMadeTextTable());
    const TextTable* table = textmgr_Load("hand.bin", kMenuTextTag);
    EXPECT_STREQ(textmgr_Find(table, "s", "A"), "hi");
    EXPECT_STREQ(textmgr_Find(table, "T", "b"), "!");
    EXPECT_STREQ(textmgr_GetName(table, 1), "b");
    EXPECT_FALSE(textmgr_Find(table, "S", "b"));
    EXPECT_FALSE(textmgr_GetEntry(table, 2));
    EXPECT_TRUE(mem_FreeMem(table));
}

TEST(TextLookup, NeverFailsAndHandsBackTheCallersDefault)
{
    writeFile("hand.bin", handMadeTextTable());
    const char* const fallback = "fallback";
    EXPECT_STREQ(text_GetMission("S", "a"), "") << "no mission table yet";
    EXPECT_STREQ(text_GetMissionInfo("S", "a"), "");
    // Two char pointers are compared by address here, so the caller's own pointer has to come
    // back, not a copy of its text.
    EXPECT_EQ(text_GetKeyHelp("S", "a", fallback), fallback) << "no key help table";

    text_Tables.game = textmgr_Load("hand.bin", kMenuTextTag);
    // Loaded a second time so that each table is a block of its own; freeing the mission table
    // must not take the game table with it.
    text_Tables.mission = textmgr_Load("hand.bin", kMenuTextTag);
    EXPECT_STREQ(text_Get("s", "A"), "hi");
    EXPECT_STREQ(text_Get("S", "b"), "") << "a key of another section";
    EXPECT_EQ(text_GetDefault("T", "missing", fallback), fallback);
    EXPECT_EQ(text_GetDefault("T", "missing", nullptr), nullptr);
    EXPECT_STREQ(text_GetMissionInfo("t", "B"), "!");

    text_FreeMissionTable();
    EXPECT_STREQ(text_GetMission("T", "b"), "");
    // The global is set to null as the block is freed, so no later lookup follows a dangling
    // pointer.
    EXPECT_TRUE(mem_FreeMem(std::exchange(text_Tables.game, nullptr)));
}

TEST(TextTable, DamagedOnesAreRefused)
{
    const int blocks = mem_GetStats().blocks;
    // The section table's offset, the entry count, a text's offset, the section count, a key list's offset, a key count
    // and the last terminator.
    for (const std::size_t offset : {4, 12, 32, 53, 57, 61, 80}) {
        Bytes table = handMadeTextTable();
        table[offset] = std::byte(0x70);
        writeFile("bad.bin", table);
        EXPECT_FALSE(textmgr_Load("bad.bin", kMenuTextTag)) << offset;
    }
    // A refused table must also give back the memory taken while it was being read.
    EXPECT_EQ(mem_GetStats().blocks, blocks);
}

TEST(SampleDataSet, JoinsTextFoldersAndSparesThePlayersSettings)
{
    // Both files feed one table, so [one] has to join [One] regardless of case. Quotes keep the
    // padding and allow "=" as a key, and a written \n becomes a line break.
    writeFile("text/menu.bin/a.txt", "[One]\nx = \" padded \"\n[Two]\n\"=\" = line\\nbreak");
    writeFile("text/menu.bin/b.txt", "[one]\ny = later\n");
    writeFile("text/first_run/settings.cfg", "new\n");
    writeFile("text/loose/notes.txt", "new\n");
    writeFile("run/settings.cfg", "old");
    writeFile("run/notes.txt", "old");

    sample::DataSet data;
    data.addTextFolder("text");
    ASSERT_TRUE(data.write("run"));
    // Files from first_run are written only where none exists, while loose files replace the old
    // ones and get CR LF line ends.
    EXPECT_EQ(readTextFile("run/settings.cfg"), "old");
    EXPECT_EQ(readTextFile("run/notes.txt"), "new\r\n");

    ASSERT_EQ(res_OpenArchive(kResourceArchiveName, "", "run"), ArchiveSetResult::Open);
    const TextTable* table = textmgr_Load("menu.bin", kMenuTextTag);
    EXPECT_STREQ(textmgr_Find(table, "One", "x"), " padded ");
    EXPECT_STREQ(textmgr_Find(table, "One", "y"), "later");
    EXPECT_STREQ(textmgr_Find(table, "Two", "="), "line\nbreak");

    // The name is already taken by the table from the folder, in other case, so writing has to
    // fail.
    data.add("MENU.BIN", {});
    EXPECT_FALSE(data.write("run"));
}

TEST(CriticalErrors, AreCollectedUpToALimitUntilCleared)
{
    err_AddCritical(CriticalError::FileNotFound, "Polytrn", "colormap");
    // With the first one that makes 71 errors. Only 64 are held, so 63 is the last valid index and
    // the rest are dropped.
    for (int i = 0; i < 70; ++i)
        err_AddCritical(CriticalError::OutOfMemory, "Scars");
    EXPECT_EQ(err_GetCriticalText(0), "Polytrn: Critical file not found - 'colormap'");
    EXPECT_EQ(err_GetCriticalText(63), "Scars: Memory allocation failed");
    EXPECT_FALSE(err_GetCriticalText(64));
    err_ClearCritical();
    EXPECT_EQ(err_GetCriticalCount(), 0);
}

TEST(TextMacros, ExpandOnceAndWithinBounds)
{
    // The $B that replaces $A is not expanded again, while the one in the text is. The unknown $D
    // and the lone $ at the end stay as they are.
    EXPECT_EQ(text_ExpandMacros("$A$Bx$D$C$", "$B", {}, "c"), "$Bx$Dc$");
    // Two expansions of 200 would make 400 characters; the result stops at 263, in the middle of
    // the second.
    EXPECT_EQ(text_ExpandMacros("$A$A", std::string(200, 'a')).size(), 263u);
}

} // namespace
