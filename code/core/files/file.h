#pragma once

// The file layer, through which all game data is read. A name is looked up in the open archives, slot by slot; loose
// files count only when no archive is open or when they are asked to come first. A name that is absolute or has a ".."
// part is never opened. Nothing here reports a missing file: the caller decides what it means.
//
// Streaming works on one current file, which the next open replaces. Sizes, counts and positions are -1 after a
// failure.

#include "core/base/bytes.h"
#include "core/base/memory.h"

#include <string>
#include <string_view>
#include <vector>

struct PffArchive;

constexpr int kArchiveSlots = 16;

enum class SeekFrom { Start, Current, End };

void file_Init();

// Returns the previous setting.
bool file_SetLooseFirst(bool looseFirst);

// Sets the lookup order for as long as it lives.
class LooseFirstScope {
public:
    explicit LooseFirstScope(bool looseFirst = true) : previous(file_SetLooseFirst(looseFirst)) {}
    ~LooseFirstScope() { file_SetLooseFirst(previous); }
    LooseFirstScope(const LooseFirstScope&) = delete;
    LooseFirstScope& operator=(const LooseFirstScope&) = delete;

private:
    bool previous;
};

void file_SetArchiveSlot(int slot, PffArchive* archive);
PffArchive* file_GetArchiveSlot(int slot);

// "_filelog.txt" lists every file that is opened while logging is on.
void file_SetLogging(bool enabled);
void file_LogLoad(std::string_view name, bool fromArchive);

// Whether a name stays inside the game folder. Ask before handing a name from data or from a peer to the platform.
bool file_IsSafeName(std::string_view name);

bool file_Exists(std::string_view name);
int file_FileSizeEx(std::string_view name);

// The whole file in a block of the main heap: `if (const HeapBytes file = file_LoadFileEx(name)) parse(file.bytes());`
HeapBytes file_LoadFileEx(std::string_view name);

// Reads the whole file and returns its size; it fails when the buffer is too small. A null buffer gives just the size.
int file_RawLoaderEx(std::string_view name, std::span<std::byte> buffer);

// Reads from an offset, and returns how many bytes there were.
int file_RawLoadBlockEx(std::string_view name, std::span<std::byte> buffer, int offset);

bool file_OpenEx(std::string_view name);
int file_Read(std::span<std::byte> buffer);
int file_Seek(int offset, SeekFrom origin = SeekFrom::Start);
void file_Close();

// Loose files, whatever the archives hold.
bool file_LooseExists(std::string_view name);
HeapBytes file_LoadLoose(std::string_view name);
// Reads a loose file from an offset, and returns how many bytes there were: -1 when there is no such file.
int file_LoadLooseBlock(std::string_view name, std::span<std::byte> buffer, int offset);
bool file_OpenLoose(std::string_view name);
bool file_Create(std::string_view name);
int file_ReadRaw(std::span<std::byte> buffer);
int file_WriteRaw(ByteSpan bytes);
int file_SeekRaw(int offset, SeekFrom origin = SeekFrom::Start);
void file_CloseRaw();

// Replaces a loose file in one step, so that a failure leaves the old one. For settings, profiles, saves and bans.
bool file_Save(std::string_view name, ByteSpan bytes);

// Before the game replaces a loose file that it cannot use, or cannot use whole, this keeps a copy as "<name>.damaged",
// of the newest damage only, and reports the damage. A missing file is not reported, and an empty one leaves nothing to
// keep.
void file_KeepDamaged(std::string_view name, std::string_view problem);

// Names a file that the game needs and cannot use, with what is wrong with it: logs it, once a run for each file, and
// keeps it for the player to be told where they are waiting.
void file_ReportDamaged(std::string_view name, std::string_view problem);

// Logs a loose file that could not be written, and keeps it for the player to be told. The file keeps what it held.
void file_ReportUnsaved(std::string_view name);

// The reports that the player has not been told of yet, as "<name>: <problem>", oldest first; taking them empties the
// list.
std::vector<std::string> file_TakeDamageReports();

// Where a seek leads; -1 when that is before the start.
int file_SeekTarget(int offset, SeekFrom origin, std::int64_t position, std::int64_t size);
