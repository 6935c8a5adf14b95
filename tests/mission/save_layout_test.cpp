/*
 * Pins down the byte layout of a saved game, and checks that files with object records of another
 * length still load and that a slot's header can be read by itself. smallGame fills a game with a
 * few telling values, save_Encode turns it into bytes, and the tests look at fixed offsets through
 * valueAt and textAt or hand the bytes to save_Decode. The expected offsets build on one another
 * and on the counts set in smallGame, so one more object or event there moves the sections after
 * it.
 */
#include "mission/save/save_file.h"
#include "tests/support/game_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Builds a little-endian number from its highest byte down: bytes 34 12 with width 2 give 0x1234.
// A width above 4 would push the high bytes out of the result.
std::uint32_t valueAt(const Bytes& file, std::size_t offset, int width)
{
    std::uint32_t value = 0;
    for (int byte = width - 1; byte >= 0; --byte)
        value = value << 8 | std::to_integer<std::uint32_t>(file.at(offset + byte));
    return value;
}

// Reads up to the first zero byte, so the text must have one after it.
std::string textAt(const Bytes& file, std::size_t offset)
{
    return reinterpret_cast<const char*>(&file.at(offset));
}

std::unique_ptr<SavedGame> smallGame()
{
    auto game = std::make_unique<SavedGame>();
    game->header = {.missionFile = "m03.bms", .label = "Evening", .missionIndex = 3, .missionCrc = 0xDEADBEEF};
    game->pumpCounter = 777;

    WorldObject& player = game->playerObject.object;
    player.id = 7;
    player.team = 2;
    player.group = 5;
    player.health = 30;
    player.pose.position.x = 0x30000;
    player.removalCountdown = 99;
    player.itemIndex = 4;
    game->playerObject.targetId = kSaveNoTarget;
    game->objects.resize(2);
    game->objects[0].object.powerUp.respawnCountdown = 1234; // A power-up that was taken and waits to come back.

    TriggerState& triggers = game->triggers;
    triggers.winMask = 0x6;
    triggers.loseMask = 0x10;
    triggers.loadParity = false;
    triggers.events.resize(2);
    triggers.events[1].fireDelay = 100;
    triggers.events[1].fired = true;
    triggers.conditions.resize(1);
    triggers.actions.resize(3);
    triggers.actions[2].argument5 = 0x1234;

    game->bits.saw.objectByGroup.set(3, 5); // Group 5 saw object 3.
    game->bits.hit.objectToGroup.set(0, 0);
    // The last bit of the set: rows are 512 bytes long, so row 127 begins at 65024, and bit 4095
    // is the top bit of the word 508 bytes further on. The test looks for it at 65532.
    game->bits.objectRoutes.set(127, 127 * 32 + 31);

    game->doorStates.resize(38400);
    game->doorStates[1] = std::byte(2);
    game->sides.resize(64);
    game->sides[63].timer = 55;
    game->thrown.push_back({.ownerId = 7, .itemId = 4133});
    game->thrown[0].object.periodicCountdown = 128;
    return game;
}

// The header gives each section's place, and the sections follow one another in a fixed order.
TEST(SaveLayout, SectionsAndFieldsLieAtTheirOffsets)
{
    const Bytes file = save_Encode(*smallGame());
    // The 340-byte header, the 2100-byte player block and 3 records of 236 bytes reach 3148, where
    // the bit-sets begin. The last section is one 76-byte record at 157948, which ends the file at
    // 158024.
    ASSERT_EQ(file.size(), 158024u);
    // These four letters have no zero byte of their own. The record size 236 follows at offset 8
    // and would be read as a fifth letter, so the text is cut.
    EXPECT_EQ(textAt(file, 4).substr(0, 4), "skvm");
    EXPECT_EQ(textAt(file, 20), "m03.bms");
    EXPECT_EQ(textAt(file, 44), "Evening");

    const struct {
        std::size_t offset;
        std::uint32_t value;
        int width = 4;
    } fields[] = {
        // The header: sizes, counts, the bit-sets' offsets in their own order and the tables.
        {0, 340},
        {8, 236},
        {12, 2},
        {16, 2100},
        {68, 3},
        {72, 3148},
        {76, 512},
        {80, 3660},
        {88, 4172},
        {96, 4684},
        {100, 1024},
        {104, 5708},
        {112, 6732},
        {120, 10828},
        {124, 2048},
        {128, 12876},
        {136, 14924},
        {144, 7756},
        {152, 8780},
        {160, 9804},
        {168, 16972},
        {172, 32768},
        {176, 49740},
        {180, 65536},
        {184, 0x6},
        {188, 0x10},
        {192, 0},
        {196, 115276},
        {200, 2},
        {204, 24},
        {208, 115324},
        {212, 1},
        {216, 32},
        {220, 115356},
        {224, 3},
        {228, 32},
        {232, 777},
        {236, 115452},
        {240, 38400},
        {244, 1},
        {248, 153852},
        {252, 64},
        {256, 64},
        {260, 157948},
        {264, 1},
        {268, 76},
        {272, 0xDEADBEEF},
        {336, 0},
        // The player's object record after the player block.
        {2440, 7},
        {2440 + 12, 2, 1},
        {2440 + 14, 5, 2},
        {2440 + 16, 30, 2},
        {2440 + 20, 0x30000},
        {2440 + 76, 99},
        {2440 + 192, 0xFFFFFFFF},
        {2440 + 232, 4},
        {2440 + 104, 0},
        {2440 + 236 + 104, 1234},
        // A bit of each kind of set, the tables and the thrown charge.
        {4684 + 24, 0x20},
        {9804, 1},
        {49740 + 65532, 0x80000000},
        {115276 + 24 + 18, 100, 2},
        {115276 + 24 + 20, 1, 1},
        {115356 + 64, 0},
        {115356 + 64 + 28, 0x1234},
        {115452 + 1, 2, 1},
        {153852 + 63 * 64 + 60, 55},
        {157948, 7},
        {157948 + 8, 4133},
        {157948 + 68, 128},
    };
    for (const auto& [offset, value, width] : fields)
        EXPECT_EQ(valueAt(file, offset, width), value) << "at " << offset;

    const std::unique_ptr<SavedGame> read = save_Decode(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->triggers.events[1].fireDelay, 100);
    EXPECT_EQ(read->thrown.at(0).itemId, 4133);
    EXPECT_EQ(read->sides.at(63).timer, 55);
    EXPECT_EQ(read->objects.at(0).object.powerUp.respawnCountdown, 1234);
}

// The same game as another version of the program would lay it out, with object records of another size.
Bytes withRecordSize(const Bytes& file, std::uint32_t recordSize)
{
    constexpr std::size_t kRecords = 340 + 2100, kOurSize = 236;
    // The player's own record stands before the others and is not in the count at offset 12, so 2
    // objects make 3 records.
    const std::uint32_t records = valueAt(file, 12, 4) + 1;
    // For shorter records this wraps: 3 * 200 - 3 * 236 is -108 modulo 2^32, and adding it to 3148
    // still gives 3040. With records of 240 bytes the shift is 12.
    const std::uint32_t shift = records * recordSize - records * std::uint32_t(kOurSize);
    Bytes laidOut(file.begin(), file.begin() + kRecords);
    for (std::uint32_t record = 0; record < records; ++record) {
        const auto from = file.begin() + std::ptrdiff_t(kRecords + record * kOurSize);
        laidOut.insert(laidOut.end(), from, from + std::min<std::ptrdiff_t>(recordSize, kOurSize));
        // The filler is not zero, so a reader that took it for fields or for the start of the next
        // record would show wrong values.
        laidOut.resize(laidOut.size() + (recordSize > kOurSize ? recordSize - kOurSize : 0), std::byte(0xEE));
    }
    laidOut.insert(laidOut.end(), file.begin() + std::ptrdiff_t(kRecords + records * kOurSize), file.end());

    const auto patch = [&](std::size_t offset, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            laidOut[offset + byte] = std::byte(value >> (8 * byte));
    };
    patch(8, recordSize);
    // Offsets stand 8 bytes apart from 72 to 176, and the value after each, such as the length 512
    // at 76, stays as it is. The win mask at 184 must not be shifted.
    for (std::size_t offset = 72; offset < 184; offset += 8)
        patch(offset, valueAt(file, offset, 4) + shift);
    // Each of these is followed by a count and a record size, hence the step of 12. The pump
    // counter at 232 breaks that step, so they are listed one by one.
    for (const std::size_t offset : {196, 208, 220, 236, 248, 260})
        patch(offset, valueAt(file, offset, 4) + shift);
    return laidOut;
}

// A longer record holds ours first; a shorter one lacks its last fields, which read as zero. The sections after them
// are found all the same.
TEST(SaveLayout, ObjectRecordsOfAnotherSizeAreRead)
{
    const Bytes ours = save_Encode(*smallGame());
    for (const std::uint32_t size : {240u, 200u}) {
        const std::unique_ptr<SavedGame> read = save_Decode(withRecordSize(ours, size));
        ASSERT_NE(read, nullptr) << size;
        const WorldObject& player = read->playerObject.object;
        EXPECT_EQ(player.id, 7) << size;
        EXPECT_EQ(player.health, 30) << size;
        EXPECT_EQ(player.removalCountdown, 99) << size;
        EXPECT_EQ(read->playerObject.targetId, kSaveNoTarget) << size;
        // itemIndex lies at 232 in the record, past the end of a 200-byte one, and so reads as 0.
        // targetId at 192 still fits, which is why it survives both sizes.
        EXPECT_EQ(player.itemIndex, size > 232 ? 4 : 0) << size;
        ASSERT_EQ(read->objects.size(), 2u) << size;
        EXPECT_EQ(read->objects[0].object.powerUp.respawnCountdown, 1234) << size;
        EXPECT_EQ(read->triggers.actions.at(2).argument5, 0x1234) << size;
        EXPECT_TRUE(read->bits.objectRoutes.test(127, 127 * 32 + 31)) << size;
        EXPECT_EQ(read->thrown.at(0).ownerId, 7) << size;
    }
}

} // namespace

// A slot shows what its file's header says, which the header alone tells: the rest of the file is never needed, and a
// file too short to hold a whole header, or another kind of file, holds no game.
TEST(SaveLayout, ASlotsHeaderIsReadFromItsFirstBytesAlone)
{
    const Bytes whole = save_Encode(*smallGame());
    Bytes otherKind = whole;
    otherKind[4] = std::byte('x');
    const struct {
        const char* why;
        std::size_t length;
        const Bytes& file;
        bool holdsAGame;
    } cases[] = {
        {"the whole file", whole.size(), whole, true},
        {"the header and nothing after it", 340, whole, true},
        {"a header one byte short", 339, whole, false},
        {"another kind of file", otherKind.size(), otherKind, false},
    };
    for (const auto& [why, length, file, holdsAGame] : cases) {
        // Each case overwrites the same file with the first bytes of its data. The header is 340
        // bytes long, so 339 lacks just its last byte.
        writeFile("1m031.bmx", ByteSpan(file).first(length));
        SaveHeader header;
        ASSERT_EQ(save_ReadHeader("1m031.bmx", header), holdsAGame) << why;
        if (!holdsAGame)
            continue;
        EXPECT_EQ(header.label.view(), "Evening") << why;
        EXPECT_EQ(header.missionFile.view(), "m03.bms") << why;
        EXPECT_EQ(header.missionIndex, 3) << why;
        // The pump counter from smallGame, which the header holds at offset 232.
        EXPECT_EQ(header.playTime, 777u) << why;
    }
    SaveHeader header;
    EXPECT_FALSE(save_ReadHeader("2m032.bmx", header)) << "no file";
}
