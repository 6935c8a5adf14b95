#include "core/files/archive.h"

#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/scramble.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr std::uint32_t kEntryNameOffset = kPffEntrySize - kPffNameSize;

std::array<PffArchive*, 2> archiveSet;

bool readExactly(const platform::File& file, std::int64_t offset, std::span<std::byte> buffer)
{
    return file.readAt(offset, buffer) == std::ssize(buffer);
}

std::optional<PffEntry> readEntry(ByteReader in, std::int64_t fileSize)
{
    PffEntry entry;
    entry.scrambled = in.u32() & kPffScrambledFlag;
    entry.offset = in.i32();
    entry.size = in.i32();
    entry.stamp = in.u32();
    const std::string_view name = in.field(in.remaining());
    if (name.size() >= kPffNameSize || entry.offset < 0 || entry.size < 0 ||
        std::int64_t(entry.offset) + entry.size > fileSize)
        return std::nullopt;
    entry.name = str_Upper(name);
    return entry;
}

// Header:    u32 header size, u32 unused, u32 entry count, u32 record size, u32 directory offset.
// Directory: per entry { u32 flags, u32 data offset, u32 size, u32 stamp, char name[20] }; shorter records cut the
// name.
bool readDirectory(PffArchive& archive)
{
    const std::int64_t fileSize = archive.file.size();
    std::array<std::byte, kPffHeaderSize> headerBytes;
    if (fileSize > INT_MAX || !readExactly(archive.file, 0, headerBytes))
        return false;

    ByteReader header(headerBytes);
    const std::uint32_t headerSize = header.u32();
    header.skip(4);
    const std::int64_t count = header.u32();
    const std::uint32_t recordSize = header.u32();
    const std::uint32_t directoryOffset = header.u32();
    if (headerSize < kPffHeaderSize || headerSize > fileSize || recordSize <= kEntryNameOffset ||
        recordSize > kPffEntrySize || directoryOffset + count * recordSize > fileSize)
        return false;

    Bytes directory(count * recordSize);
    if (!readExactly(archive.file, directoryOffset, directory))
        return false;
    for (ByteReader in(directory); !in.atEnd();) {
        const std::optional<PffEntry> entry = readEntry(in.record(recordSize), fileSize);
        if (!entry)
            return false;
        archive.entries.push_back(*entry);
    }
    std::ranges::stable_sort(archive.entries, {}, [](const PffEntry& entry) { return entry.name.view(); });
    return true;
}

const PffEntry* findEntry(std::string_view name, const PffArchive& archive)
{
    const std::string wanted = str_Upper(name.substr(0, name.find_last_not_of(' ') + 1));
    const auto entry = std::ranges::lower_bound(archive.entries, std::string_view(wanted), {},
                                                [](const PffEntry& candidate) { return candidate.name.view(); });
    return entry != archive.entries.end() && entry->name.view() == wanted ? &*entry : nullptr;
}

const PffEntry* findAndLog(std::string_view name, const PffArchive& archive)
{
    const PffEntry* entry = findEntry(name, archive);
    if (entry)
        file_LogLoad(name, true);
    return entry;
}

// Reads as much of the buffer as the entry has from the offset on.
int readPart(const PffArchive& archive, const PffEntry& entry, int offset, std::span<std::byte> buffer)
{
    if (offset < 0)
        return -1;
    const int count = int(std::min<std::int64_t>(std::ssize(buffer), std::max(entry.size - offset, 0)));
    return readExactly(archive.file, std::int64_t(entry.offset) + offset, buffer.first(count)) ? count : -1;
}

bool readWhole(const PffArchive& archive, const PffEntry& entry, std::span<std::byte> buffer)
{
    if (readPart(archive, entry, 0, buffer) != entry.size)
        return false;
    if (entry.scrambled)
        data_ApplyKeystream(buffer.first(entry.size), kArchiveScrambleSeed);
    return true;
}

bool openIntoSlot(int slot, std::string_view name, std::string_view folder)
{
    PffArchive* archive = pff_Open(name);
    if (!archive && !folder.empty())
        archive = pff_Open(str_Format("%s\\%s", folder, name));
    archiveSet[slot] = archive;
    file_SetArchiveSlot(slot, archive);
    return archive != nullptr;
}

} // namespace

PffArchive* pff_Open(std::string_view path)
{
    auto archive = std::make_unique<PffArchive>();
    archive->name = path;
    archive->file = platform::File::openForReading(path);
    if (!archive->file)
        return nullptr;
    file_LogLoad(path, false);
    if (!readDirectory(*archive)) {
        errlog_Write(str_Format("pff_Open(): '%s' is damaged", path));
        return nullptr;
    }
    return archive.release();
}

void pff_Close(PffArchive* archive)
{
    for (int slot = 0; archive && slot < kArchiveSlots; ++slot) {
        if (file_GetArchiveSlot(slot) == archive)
            file_SetArchiveSlot(slot, nullptr);
    }
    delete archive;
}

bool pff_FileExists(std::string_view name, const PffArchive& archive)
{
    return findEntry(name, archive) != nullptr;
}

int pff_FileSize(std::string_view name, const PffArchive& archive)
{
    const PffEntry* entry = findAndLog(name, archive);
    return entry ? entry->size : -1;
}

HeapBytes pff_LoadFile(std::string_view name, const PffArchive& archive)
{
    const PffEntry* entry = findAndLog(name, archive);
    if (!entry)
        return {};
    HeapBytes block(entry->size, alignof(std::uint32_t), "PFF LOADED FILE");
    if (!block || !readWhole(archive, *entry, block.bytes()))
        return {};
    return block;
}

int pff_LoadIntoBuffer(std::string_view name, std::span<std::byte> buffer, const PffArchive& archive)
{
    const PffEntry* entry = findAndLog(name, archive);
    return entry && (!buffer.data() || readWhole(archive, *entry, buffer)) ? entry->size : -1;
}

int pff_LoadBlock(std::string_view name, std::span<std::byte> buffer, int offset, const PffArchive& archive)
{
    const PffEntry* entry = findAndLog(name, archive);
    return entry ? readPart(archive, *entry, offset, buffer) : -1;
}

bool pff_OpenFile(std::string_view name, PffArchive& archive)
{
    archive.current = findAndLog(name, archive);
    archive.position = 0;
    return archive.current != nullptr;
}

int pff_Read(std::span<std::byte> buffer, PffArchive& archive)
{
    const int count = archive.current ? readPart(archive, *archive.current, archive.position, buffer) : -1;
    archive.position += std::max(count, 0);
    return count;
}

int pff_Seek(int offset, SeekFrom origin, PffArchive& archive)
{
    if (!archive.current)
        return -1;
    const int target = file_SeekTarget(offset, origin, archive.position, archive.current->size);
    if (target >= 0)
        archive.position = target;
    return target;
}

ArchiveSetResult res_OpenArchive(std::string_view mainName, std::string_view secondName, std::string_view folder)
{
    res_CloseArchive();
    if (!openIntoSlot(0, mainName, folder))
        return ArchiveSetResult::MainMissing;
    if (!secondName.empty() && !openIntoSlot(1, secondName, folder))
        return ArchiveSetResult::SecondMissing;
    return ArchiveSetResult::Open;
}

void res_CloseArchive()
{
    for (PffArchive* archive : archiveSet)
        pff_Close(archive);
    archiveSet = {};
}
