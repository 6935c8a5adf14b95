/*
 * Loads a file of texts grouped in sections, and finds them by section and key or by running
 * index. The file is first read into an index of offsets, with each text and name checked to have
 * an end. Loading then packs the table, both index arrays and a copy of the file into one block,
 * so a single free releases everything. Lookups go through the arrays in order and return pointers
 * into that block, so they last as long as the table.
 */
#include "core/files/text_table.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"

#include <algorithm>
#include <optional>

namespace {

// Texts are known by their offsets in the file.
struct Entry {
    std::uint32_t text = 0;
    std::uint32_t key = 0;
};

// A section owns a run of neighbouring entries. Sections with 2 and 3 keys start at entries 0 and
// 2.
struct Section {
    std::uint32_t name = 0;
    std::uint32_t firstEntry = 0;
    std::uint32_t entryCount = 0;
};

struct Index {
    std::vector<Entry> entries;
    std::vector<Section> sections;
};

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kSectionSize = 8;

// Notes where a text begins and steps over it; the reader fails if the text has no end.
std::uint32_t passText(ByteReader& in)
{
    const auto start = std::uint32_t(in.position());
    in.terminatedText();
    return start;
}

// Expects the reader just behind the header. The keys stay unset until readSections fills them.
bool readEntries(ByteSpan file, ByteReader& in, std::uint32_t count, Index& index)
{
    // Checked before the resize, so that a damaged count cannot ask for far more memory than the
    // file could fill.
    if (!in.holds(count, kEntrySize))
        return false;
    // With 3 entries the texts start at 16 + 3 * 16 = 64, and a text offset of 5 means byte 69.
    const std::size_t textsStart = kHeaderSize + count * kEntrySize;
    ByteReader texts(file);
    index.entries.resize(count);
    for (Entry& entry : index.entries) {
        texts.seek(textsStart + in.record(kEntrySize).u32());
        entry.text = passText(texts);
    }
    // One check stands for all entries, relying on the reader to stay failed once a text had no
    // end.
    return texts.ok();
}

bool readSections(ByteSpan file, ByteReader& in, Index& index)
{
    const std::uint32_t count = in.u32();
    if (!in.holds(count, kSectionSize))
        return false;
    const std::size_t listsStart = in.position();
    // The key names lie apart from the section table, so they get a reader of their own while the
    // other goes on through the table.
    ByteReader keys(file);
    std::uint32_t nextEntry = 0;
    index.sections.resize(count);
    for (Section& section : index.sections) {
        const std::size_t list = listsStart + in.u32();
        section.firstEntry = nextEntry;
        section.entryCount = in.u32();
        // nextEntry does not pass the number of entries, so this subtraction cannot wrap, whereas
        // adding a huge count to nextEntry could.
        if (section.entryCount > index.entries.size() - nextEntry)
            return false;
        keys.seek(list);
        for (std::uint32_t i = 0; i < section.entryCount; ++i)
            index.entries[nextEntry++].key = passText(keys);
    }
    // The names follow the last section record, so they can be read only after the loop above has
    // passed them all.
    for (Section& section : index.sections)
        section.name = passText(in);
    // The key counts must add up to the entry count; otherwise some entries would be left without
    // a key.
    return in.ok() && keys.ok() && nextEntry == index.entries.size();
}

// Header:        u32 unused, u32 section table offset, u32 unused, u32 entry count.
// Entries:       { u32 text offset from the end of the entries, u32 unused[3] }, section after section.
// Section table: u32 count, per section { u32 offset of its key names from after the count, u32 key count }, then the
//                sections' names. All texts and names end with a zero.
std::optional<Index> readIndex(ByteSpan file)
{
    ByteReader in(file);
    in.skip(4);
    const std::uint32_t sectionTable = in.u32();
    in.skip(4);
    const std::uint32_t entryCount = in.u32();

    Index index;
    if (!readEntries(file, in, entryCount, index))
        return std::nullopt;
    in.seek(sectionTable);
    if (!readSections(file, in, index))
        return std::nullopt;
    return index;
}

// Copies to the cursor and moves it on, returning a span over the copy. The cursor must be aligned
// for the type.
template <typename T>
std::span<const T> copyInto(std::byte*& cursor, std::span<const T> source)
{
    T* copy = reinterpret_cast<T*>(cursor);
    std::uninitialized_copy(source.begin(), source.end(), copy);
    cursor += source.size_bytes();
    return {copy, source.size()};
}

} // namespace

// What the spans refer to follows in the same block.
struct TextTable {
    std::span<const Entry> entries;
    std::span<const Section> sections;
    ByteSpan file;

    // Takes offsets that readIndex has checked, so the text there is known to end with a zero
    // inside the file.
    const char* textAt(std::uint32_t offset) const { return reinterpret_cast<const char*>(&file[offset]); }
};

// Returns null if the file cannot be loaded, is damaged or finds no memory; just the damage is
// logged here. The caller owns the block.
TextTable* textmgr_Load(std::string_view fileName, std::uint32_t ownerTag)
{
    const HeapBytes file = file_LoadFileEx(fileName);
    if (!file)
        return nullptr;
    const std::optional<Index> index = readIndex(file.bytes());
    if (!index) {
        errlog_Write(str_Format("textmgr_Load(): '%s' is damaged", fileName));
        return nullptr;
    }

    const std::span<const Entry> entries = index->entries;
    const std::span<const Section> sections = index->sections;
    const std::size_t size = sizeof(TextTable) + entries.size_bytes() + sections.size_bytes() + file.size();
    auto* block = static_cast<std::byte*>(mem_GetMemTagged(size, alignof(TextTable), "TEXTMGR Resource", ownerTag));
    if (!block)
        return nullptr;
    std::byte* cursor = block + sizeof(TextTable);
    // Braces evaluate their arguments from left to right, which the shared cursor depends on;
    // parentheses would not promise that order. The raw file comes last because its bytes need no
    // alignment.
    return new (block)
        TextTable{copyInto(cursor, entries), copyInto(cursor, sections), copyInto(cursor, ByteSpan(file.bytes()))};
}

// Case does not matter, and the first match wins. If two sections share a name, just the first is
// searched, even when it lacks the key.
const char* textmgr_Find(const TextTable* table, std::string_view sectionName, std::string_view key)
{
    if (!table)
        return nullptr;
    const auto section = std::ranges::find_if(table->sections, [&](const Section& candidate) {
        return str_EqualNoCase(table->textAt(candidate.name), sectionName);
    });
    if (section == table->sections.end())
        return nullptr;
    for (const Entry& entry : table->entries.subspan(section->firstEntry, section->entryCount)) {
        if (str_EqualNoCase(table->textAt(entry.key), key))
            return table->textAt(entry.text);
    }
    return nullptr;
}

int textmgr_GetCount(const TextTable* table)
{
    return table ? int(table->entries.size()) : 0;
}

// The index runs over the entries of all sections in file order. A null table counts as 0 entries,
// so the range check covers it too.
const char* textmgr_GetEntry(const TextTable* table, int index)
{
    return index >= 0 && index < textmgr_GetCount(table) ? table->textAt(table->entries[index].text) : nullptr;
}

const char* textmgr_GetName(const TextTable* table, int index)
{
    return index >= 0 && index < textmgr_GetCount(table) ? table->textAt(table->entries[index].key) : nullptr;
}
