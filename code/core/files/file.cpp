/*
 * Finds a name among loose files and open archives, and reads it whole, in blocks or as a stream.
 * Lookups that may use either kind go through findSource, and their callers then branch on whether
 * an archive was found. The stream functions share one current source, which an open must set
 * before reads and seeks mean anything. Reports of damaged or unsaved files are logged at once and
 * also gather in a list until the caller takes them.
 */
#include "core/files/file.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/archive.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kLoadLogName = "_filelog.txt";

// Far more than any file that the game replaces whole.
constexpr std::int64_t kLargestKeptCopy = std::int64_t(64) << 20;

// Where a file was found: at most one of the two is set.
struct Source {
    platform::File loose;
    PffArchive* archive = nullptr;
};

// The slots borrow their archives and do not free them. The current archive is either null or one
// that findSource took from a slot.
struct FileLayer {
    std::array<PffArchive*, kArchiveSlots> slots{};
    bool looseFirst = false;
    Source current;
};

// The started flag outlives switching the log off, so switching it on again goes on with the same
// log.
struct LoadLog {
    bool enabled = false;
    bool started = false;
};

// Taking the untold reports leaves the reported names, so a file told of once by name stays quiet
// for the rest of the run.
struct DamageReports {
    std::vector<std::string> reportedNames; // Upper case.
    std::vector<std::string> untold;
};

FileLayer layer;
LoadLog loadLog;
DamageReports damage;

void tell(const std::string& report)
{
    damage.untold.push_back(report);
    errlog_Write(report);
}

// Narrows 64-bit sizes and positions to the int that callers get. Anything beyond INT_MAX turns
// into -1, the same as a failure.
int toCount(std::int64_t count)
{
    return count >= 0 && count <= INT_MAX ? int(count) : -1;
}

platform::File openLoose(std::string_view name)
{
    return file_IsSafeName(name) ? platform::File::openForReading(name) : platform::File();
}

platform::File openLooseAndLog(std::string_view name)
{
    platform::File file = openLoose(name);
    if (file)
        file_LogLoad(name, false);
    return file;
}

// Asks whether loose files take part in a lookup; it does not count them. With every slot empty
// they take part even when looseFirst is off.
bool looseFilesCount()
{
    return layer.looseFirst || std::ranges::count(layer.slots, nullptr) == kArchiveSlots;
}

// The lowest slot that holds the name wins, so slot order is the priority of the archives.
PffArchive* archiveHolding(std::string_view name)
{
    for (PffArchive* archive : layer.slots) {
        if (archive && pff_FileExists(name, *archive))
            return archive;
    }
    return nullptr;
}

// A loose file that takes part goes before the archives, which are then asked only if it could not
// be opened. Loose hits are logged here, even when the caller just wants a size.
Source findSource(std::string_view name)
{
    Source source;
    if (looseFilesCount())
        source.loose = openLooseAndLog(name);
    if (!source.loose)
        source.archive = archiveHolding(name);
    return source;
}

// Callers pass a file that may not have opened, and rely on its size being negative then. A short
// read drops the whole block, so no partly filled block gets out.
HeapBytes loadWhole(const platform::File& file)
{
    const int size = toCount(file.size());
    if (size < 0)
        return {};
    HeapBytes block(size, alignof(std::uint32_t), "LOADED FILE");
    if (!block || file.readAt(0, block.bytes()) != size)
        return {};
    return block;
}

} // namespace

void file_Init()
{
    layer = {};
}

bool file_SetLooseFirst(bool looseFirst)
{
    // Handing back the old value lets nested LooseFirstScope objects each restore what they found.
    return std::exchange(layer.looseFirst, looseFirst);
}

void file_SetArchiveSlot(int slot, PffArchive* archive)
{
    if (slot < 0 || slot >= kArchiveSlots)
        return;
    // A stream that is reading from the outgoing archive is dropped first, since its pointer could
    // otherwise outlive the archive. Setting the same archive again drops the stream too.
    if (layer.current.archive == layer.slots[slot])
        layer.current.archive = nullptr;
    layer.slots[slot] = archive;
}

PffArchive* file_GetArchiveSlot(int slot)
{
    return slot >= 0 && slot < kArchiveSlots ? layer.slots[slot] : nullptr;
}

void file_SetLogging(bool enabled)
{
    loadLog.enabled = enabled;
}

void file_LogLoad(std::string_view name, bool fromArchive)
{
    if (!loadLog.enabled)
        return;
    // The first entry of a run removes the log of the run before; later entries are appended.
    if (!std::exchange(loadLog.started, true))
        platform::removeFile(kLoadLogName);
    platform::appendToFile(kLoadLogName, str_Format(fromArchive ? "PFF LOADED FILE: %s\n" : "LOADED FILE: %s\n", name));
}

// Looks at the name alone and does not touch the disk. A zero byte is refused because a call that
// takes a C string would see a shorter name than the one checked here.
bool file_IsSafeName(std::string_view name)
{
    constexpr std::string_view kSeparators = "/\\";
    if (name.empty() || name.find_first_of(kSeparators) == 0 || name.find('\0') != name.npos)
        return false;
    // Compares whole parts between separators, so "maps/../x" is refused while "a..b" passes. The
    // last part ends at the size of the name, which puts the next start past it and ends the loop.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find_first_of(kSeparators, start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Follows the same rule as findSource, but opens the loose file without logging it.
bool file_Exists(std::string_view name)
{
    return (looseFilesCount() && file_LooseExists(name)) || archiveHolding(name);
}

int file_FileSizeEx(std::string_view name)
{
    const Source source = findSource(name);
    return source.archive ? pff_FileSize(name, *source.archive) : toCount(source.loose.size());
}

HeapBytes file_LoadFileEx(std::string_view name)
{
    const Source source = findSource(name);
    return source.archive ? pff_LoadFile(name, *source.archive) : loadWhole(source.loose);
}

int file_RawLoaderEx(std::string_view name, std::span<std::byte> buffer)
{
    const Source source = findSource(name);
    if (source.archive)
        return pff_LoadIntoBuffer(name, buffer, *source.archive);
    const int size = toCount(source.loose.size());
    // A null buffer has to be answered before the size comparison below, which would turn the
    // query into a failure.
    if (size < 0 || !buffer.data())
        return size;
    // The size test must come first, since taking the first bytes of a span that is too short is
    // undefined.
    return size <= std::ssize(buffer) && source.loose.readAt(0, buffer.first(size)) == size ? size : -1;
}

int file_RawLoadBlockEx(std::string_view name, std::span<std::byte> buffer, int offset)
{
    const Source source = findSource(name);
    if (source.archive)
        return pff_LoadBlock(name, buffer, offset, *source.archive);
    return source.loose ? toCount(source.loose.readAt(offset, buffer)) : -1;
}

bool file_OpenEx(std::string_view name)
{
    // The old source is replaced even if nothing is found, so later reads do not go on in the
    // earlier file.
    layer.current = findSource(name);
    return layer.current.archive ? pff_OpenFile(name, *layer.current.archive) : bool(layer.current.loose);
}

int file_Read(std::span<std::byte> buffer)
{
    return layer.current.archive ? pff_Read(buffer, *layer.current.archive) : file_ReadRaw(buffer);
}

int file_Seek(int offset, SeekFrom origin)
{
    return layer.current.archive ? pff_Seek(offset, origin, *layer.current.archive) : file_SeekRaw(offset, origin);
}

void file_Close()
{
    file_CloseRaw();
}

bool file_LooseExists(std::string_view name)
{
    return bool(openLoose(name));
}

HeapBytes file_LoadLoose(std::string_view name)
{
    return loadWhole(openLooseAndLog(name));
}

int file_LoadLooseBlock(std::string_view name, std::span<std::byte> buffer, int offset)
{
    const platform::File file = openLooseAndLog(name);
    return file ? toCount(file.readAt(offset, buffer)) : -1;
}

bool file_OpenLoose(std::string_view name)
{
    // Leaves the archive null, which sends file_Read and file_Seek to the loose file as well.
    layer.current = {openLooseAndLog(name)};
    return bool(layer.current.loose);
}

bool file_Create(std::string_view name)
{
    layer.current = {file_IsSafeName(name) ? platform::File::create(name) : platform::File()};
    return bool(layer.current.loose);
}

int file_ReadRaw(std::span<std::byte> buffer)
{
    return toCount(layer.current.loose.read(buffer));
}

int file_WriteRaw(ByteSpan bytes)
{
    return toCount(layer.current.loose.write(bytes));
}

int file_SeekRaw(int offset, SeekFrom origin)
{
    platform::File& file = layer.current.loose;
    // The target is worked out as an absolute position first, so all three origins lead to one
    // kind of seek.
    return toCount(file.seek(file_SeekTarget(offset, origin, file.position(), file.size())));
}

void file_CloseRaw()
{
    layer.current.loose.close();
}

bool file_Save(std::string_view name, ByteSpan bytes)
{
    return file_IsSafeName(name) && platform::replaceFile(name, bytes);
}

// Works on the loose file alone. An empty file goes through file_ReportDamaged and is told once a
// run, while other damage is told again whenever it differs from the kept copy or could not be
// kept.
void file_KeepDamaged(std::string_view name, std::string_view problem)
{
    const platform::File file = openLoose(name);
    const std::int64_t size = file.size();
    if (size < 0)
        return;
    if (size == 0)
        return file_ReportDamaged(name, "it is empty");
    const std::string copy = str_Format("%s.damaged", name);
    std::vector<std::byte> bytes(std::size_t(std::min(size, kLargestKeptCopy)));
    // A file above the limit is not read, yet it is still reported, as one without a copy.
    const bool read = size <= kLargestKeptCopy && file.readAt(0, bytes) == size;
    // The same damage found again, as when the menus read the file once more, is told once.
    if (read && platform::readFile(copy) == bytes)
        return;
    // Must follow the comparison above: once written, the copy would match and the damage would go
    // untold.
    const bool kept = read && platform::replaceFile(copy, bytes);
    tell(str_Format("%s: %s", name,
                    kept ? str_Format("%s; it is kept as %s", problem, copy)
                         : str_Format("%s, and no copy of it can be kept", problem)));
}

void file_ReportDamaged(std::string_view name, std::string_view problem)
{
    // Upper case makes "A.def" and "a.DEF" one file. The first problem reported for a file is the
    // one that stands; later ones are dropped.
    const std::string key = str_Upper(name);
    if (std::ranges::find(damage.reportedNames, key) != damage.reportedNames.end())
        return;
    damage.reportedNames.push_back(key);
    tell(str_Format("%s: %s", name, problem));
}

void file_ReportUnsaved(std::string_view name)
{
    tell(str_Format("%s: it cannot be written, and keeps what it held (is the disk full?)", name));
}

std::vector<std::string> file_TakeDamageReports()
{
    return std::exchange(damage.untold, {});
}

// The sum is done in 64 bits, so it cannot overflow an int. An offset of -10 from the end of 100
// bytes gives 90, and from the start gives -1.
int file_SeekTarget(int offset, SeekFrom origin, std::int64_t position, std::int64_t size)
{
    return toCount(offset + (origin == SeekFrom::Current ? position : origin == SeekFrom::End ? size : 0));
}
