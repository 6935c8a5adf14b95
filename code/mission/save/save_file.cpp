/*
 * Turns a SavedGame into the bytes of a file and back. A directory at the front gives the offsets,
 * counts and record sizes of what lies behind it; only the player block and the object records are
 * found by their fixed place right after it. Encoding writes the body first, collecting offsets as
 * it goes, and fills in the directory last. Decoding reads the directory, then seeks to each part,
 * and gives up the whole game if the reader has failed anywhere.
 */
#include "mission/save/save_file.h"

#include "world/trigger_records.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kHeaderSize = kSaveHeaderSize;
constexpr std::string_view kMagic = "skvm";
constexpr std::size_t kNameWidth = 24;
constexpr std::size_t kSideRecordSize = 64;
constexpr int kBitSets = 14;

// Both are in bytes, and the offset counts from the start of the file.
struct Extent {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct Table {
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
    std::uint32_t recordSize = 0;
};

// The first 340 bytes.
struct Directory {
    // These defaults are the sizes that save_Encode writes. readDirectory replaces them with the
    // file's own, which the decoder then compares or steps by.
    std::uint32_t objectRecordSize = kSaveObjectRecordSize;
    std::uint32_t objectCount = 0;
    std::uint32_t playerBlockSize = kSavePlayerBlockSize;
    SaveHeader header;
    std::array<Extent, kBitSets> bitSets{};
    std::uint32_t winMask = 0;
    std::uint32_t loseMask = 0;
    std::uint32_t loadParity = 0;
    Table events;
    Table conditions;
    Table actions;
    std::uint32_t pumpCounter = 0;
    Table doors;
    Table sides;
    Table thrown;
};

// The words that follow the mission's index.
void forEachWord(Directory& directory, auto visit)
{
    // Visits by reference, so that one walk serves both writing and reading. The order is the file
    // format: 28 words of bit sets, 22 of masks, tables and counter, and the checksum, 51 in all.
    // They start at byte 72 and end at 276, and padding fills the rest.
    const auto table = [&](Table& table) {
        for (std::uint32_t* word : {&table.offset, &table.count, &table.recordSize})
            visit(*word);
    };
    for (Extent& extent : directory.bitSets) {
        visit(extent.offset);
        visit(extent.length);
    }
    for (std::uint32_t* word : {&directory.winMask, &directory.loseMask, &directory.loadParity})
        visit(*word);
    table(directory.events);
    table(directory.conditions);
    table(directory.actions);
    visit(directory.pumpCounter);
    table(directory.doors);
    table(directory.sides);
    table(directory.thrown);
    visit(directory.header.missionCrc);
}

void writeDirectory(ByteWriter& out, Directory directory)
{
    out.u32(kHeaderSize);
    out.chars(kMagic);
    out.u32(directory.objectRecordSize);
    out.u32(directory.objectCount);
    out.u32(directory.playerBlockSize);
    out.text(directory.header.missionFile, kNameWidth);
    out.text(directory.header.label, kNameWidth);
    out.i32(directory.header.missionIndex);
    forEachWord(directory, [&](std::uint32_t word) { out.u32(word); });
    out.padTo(kHeaderSize);
}

std::optional<Directory> readDirectory(ByteSpan file)
{
    ByteReader in(file);
    // The size is tested first, so the later reads have a full header to work on. The two reads
    // also depend on their order, as each moves the reader on.
    if (file.size() < kHeaderSize || in.u32() != kHeaderSize || !in.matches(kMagic))
        return std::nullopt;
    Directory directory;
    directory.objectRecordSize = in.u32();
    directory.objectCount = in.u32();
    directory.playerBlockSize = in.u32();
    directory.header.missionFile = in.text<kNameWidth>();
    directory.header.label = in.text<kNameWidth>();
    directory.header.missionIndex = in.i32();
    forEachWord(directory, [&](std::uint32_t& word) { word = in.u32(); });
    // The play time has no word of its own in the file; it is the pump counter under another name.
    directory.header.playTime = directory.pumpCounter;
    return directory;
}

// In the directory's order.
template <typename Bits>
auto bitSetsOf(Bits& bits)
{
    using Words = decltype(std::span(bits.groupRoutes.words.data(), 0));
    // The spans are read-only for a const EventBits and writable otherwise, so the encoder and
    // readBits share this list. An entry's place here is its index in Directory::bitSets.
    return std::array<Words, kBitSets>{
        bits.saw.groupToGroup.words,
        bits.targeted.groupToGroup.words,
        bits.hit.groupToGroup.words,
        bits.saw.objectByGroup.words,
        bits.targeted.objectByGroup.words,
        bits.hit.objectByGroup.words,
        bits.saw.objectToObject.words,
        bits.targeted.objectToObject.words,
        bits.hit.objectToObject.words,
        bits.saw.objectToGroup.words,
        bits.targeted.objectToGroup.words,
        bits.hit.objectToGroup.words,
        bits.groupRoutes.words,
        bits.objectRoutes.words,
    };
}

// The sets themselves lie in another order than their entries.
constexpr int kBitSetFileOrder[kBitSets] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 6, 7, 8, 12, 13};

void writeSide(ByteWriter& out, const SideRecord& side)
{
    // A record must come to kSideRecordSize, 64 bytes or 16 words. One word here and seven at the
    // end leave eight for triggerWords.
    out.i32(side.fileValue);
    for (const std::int32_t word : side.triggerWords)
        out.i32(word);
    for (const std::int32_t word :
         {int(side.state), side.total, side.living, side.fileValues[0], side.fileValues[1], side.recounts, side.timer})
        out.i32(word);
}

SideRecord readSide(ByteReader& in)
{
    SideRecord side{.fileValue = in.i32()};
    for (std::int32_t& word : side.triggerWords)
        word = in.i32();
    side.state = AlertLevel(in.i32());
    for (std::int32_t* word :
         {&side.total, &side.living, &side.fileValues[0], &side.fileValues[1], &side.recounts, &side.timer})
        *word = in.i32();
    return side;
}

Table writeTable(ByteWriter& out, const auto& records, std::size_t recordSize, auto write)
{
    // The offset is taken before anything is written. The record size is only noted, not enforced,
    // so write must put out exactly that many bytes for each record.
    const Table table{std::uint32_t(out.size()), std::uint32_t(records.size()), std::uint32_t(recordSize)};
    for (const auto& record : records)
        write(out, record);
    return table;
}

template <typename Record, typename Read>
void readTable(ByteReader& in, const Table& table, std::size_t recordSize, std::vector<Record>& records, Read read)
{
    // Tested before the bounds, so that a table of another record size is passed over without
    // failing the rest of the file.
    if (table.recordSize != recordSize)
        return;
    in.seek(table.offset);
    // Checking the whole table first keeps a damaged count from growing the vector beyond what the
    // file can hold.
    if (!in.holds(table.count, recordSize))
        return in.fail();
    for (std::uint32_t i = 0; i < table.count; ++i) {
        // Each record gets a reader of its own, so read cannot run on into the next record.
        ByteReader record = in.record(recordSize);
        records.push_back(read(record));
    }
}

void save_ReadObjects(ByteReader& in, const Directory& directory, SavedGame& game)
{
    const std::size_t recordSize = directory.objectRecordSize;
    in.seek(kHeaderSize);
    game.player = save_ReadPlayerBlock(in);
    // The extra one is the player's own record, which comes before the others. The sum is made in
    // 64 bits, because a count of 0xFFFFFFFF would wrap to 0 in 32. Any size but zero is accepted
    // here and used as the step between records.
    if (recordSize == 0 || !in.holds(std::int64_t(directory.objectCount) + 1, recordSize))
        return in.fail();
    game.playerObject = save_ReadObjectRecord(in.bytes(recordSize));
    for (std::uint32_t i = 0; i < directory.objectCount; ++i)
        game.objects.push_back(save_ReadObjectRecord(in.bytes(recordSize)));
}

void readBits(ByteReader& in, const Directory& directory, EventBits& bits)
{
    const auto sets = bitSetsOf(bits);
    for (int index = 0; index < kBitSets; ++index) {
        const auto [offset, length] = directory.bitSets[index];
        in.seek(offset);
        // The length is in bytes and is cut to whole words, so 10 gives 2. A longer set than ours
        // is cut off, and a shorter one leaves the remaining words as they were.
        for (std::uint32_t& word : sets[index].first(std::min<std::size_t>(length / 4, sets[index].size())))
            word = in.u32();
    }
}

} // namespace

Bytes save_Encode(const SavedGame& game)
{
    const TriggerState& triggers = game.triggers;
    Directory directory;
    directory.header = game.header;
    directory.objectCount = std::uint32_t(game.objects.size());
    directory.winMask = triggers.winMask;
    directory.loseMask = triggers.loseMask;
    directory.loadParity = triggers.loadParity;
    directory.pumpCounter = game.pumpCounter;

    ByteWriter out;
    // Holds the directory's place, so that out.size() is already an offset into the finished file.
    out.zeros(kHeaderSize);
    save_WritePlayerBlock(out, game.player);
    save_WriteObjectRecord(out, game.playerObject);
    // The returned table is dropped, since these records have a fixed place and the directory
    // needs only their count, set above.
    writeTable(out, game.objects, kSaveObjectRecordSize, save_WriteObjectRecord);

    const auto sets = bitSetsOf(game.bits);
    for (const int index : kBitSetFileOrder) {
        directory.bitSets[index] = {std::uint32_t(out.size()), std::uint32_t(sets[index].size_bytes())};
        for (const std::uint32_t word : sets[index])
            out.u32(word);
    }

    const auto writeTrigger = [](ByteWriter& to, const auto& record) { trig_WriteRecord(to, record); };
    directory.events = writeTable(out, triggers.events, kTrigEventSize, writeTrigger);
    directory.conditions = writeTable(out, triggers.conditions, kTrigConditionSize, writeTrigger);
    directory.actions = writeTable(out, triggers.actions, kTrigActionSize, writeTrigger);
    directory.doors =
        writeTable(out, game.doorStates, 1, [](ByteWriter& to, std::byte state) { to.u8(std::uint8_t(state)); });
    directory.sides = writeTable(out, game.sides, kSideRecordSize, writeSide);
    directory.thrown = writeTable(out, game.thrown, kSaveThrownRecordSize, save_WriteThrownRecord);

    Bytes file = out.take();
    // This writer works on the file's own first bytes, so the directory replaces the zeros put
    // there at the start.
    ByteWriter head{std::span(file).first(kHeaderSize)};
    writeDirectory(head, directory);
    return file;
}

std::optional<SaveHeader> save_DecodeHeader(ByteSpan file)
{
    const std::optional<Directory> directory = readDirectory(file);
    return directory ? std::optional(directory->header) : std::nullopt;
}

std::unique_ptr<SavedGame> save_Decode(ByteSpan file)
{
    const std::optional<Directory> directory = readDirectory(file);
    // The player block has fixed offsets inside, so its size must match exactly, unlike that of
    // the object records.
    if (!directory || directory->playerBlockSize != kSavePlayerBlockSize)
        return nullptr;

    auto game = std::make_unique<SavedGame>();
    TriggerState& triggers = game->triggers;
    game->header = directory->header;
    game->pumpCounter = directory->pumpCounter;
    triggers.winMask = directory->winMask;
    triggers.loseMask = directory->loseMask;
    triggers.loadParity = directory->loadParity != 0;

    ByteReader in(file);
    save_ReadObjects(in, *directory, *game);
    readBits(in, *directory, game->bits);
    readTable(in, directory->events, kTrigEventSize, triggers.events, trig_ReadEvent);
    readTable(in, directory->conditions, kTrigConditionSize, triggers.conditions, trig_ReadCondition);
    readTable(in, directory->actions, kTrigActionSize, triggers.actions, trig_ReadAction);
    readTable(in, directory->doors, 1, game->doorStates, [](ByteReader& from) { return std::byte(from.u8()); });
    readTable(in, directory->sides, kSideRecordSize, game->sides, readSide);
    readTable(in, directory->thrown, kSaveThrownRecordSize, game->thrown, save_ReadThrownRecord);
    // One check covers all the reads above; after a failure the partly filled game is discarded.
    return in.ok() ? std::move(game) : nullptr;
}
