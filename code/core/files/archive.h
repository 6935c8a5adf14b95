#pragma once

// PFF resource archives. Names match without regard to case or trailing blanks. Only whole loads restore an entry that
// is stored scrambled. Sizes, counts and positions are -1 after a failure.

#include "core/base/fixed_text.h"
#include "core/files/file.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t kPffHeaderSize = 20;
constexpr std::uint32_t kPffEntrySize = 36;
constexpr std::size_t kPffNameSize = 20;
constexpr std::uint32_t kPffScrambledFlag = 0x1;

struct PffEntry {
    bool scrambled = false;
    int offset = 0;
    int size = 0;
    std::uint32_t stamp = 0;
    FixedText<kPffNameSize> name; // Upper case.
};

struct PffArchive {
    platform::File file;
    std::string name;
    std::vector<PffEntry> entries; // Sorted by name.
    const PffEntry* current = nullptr;
    int position = 0; // In the current entry.
};

// Null when the file is missing or damaged.
PffArchive* pff_Open(std::string_view path);
void pff_Close(PffArchive* archive);

bool pff_FileExists(std::string_view name, const PffArchive& archive);
int pff_FileSize(std::string_view name, const PffArchive& archive);
HeapBytes pff_LoadFile(std::string_view name, const PffArchive& archive);

// Returns the entry's size; it fails when the buffer is too small. A null buffer gives just the size.
int pff_LoadIntoBuffer(std::string_view name, std::span<std::byte> buffer, const PffArchive& archive);
int pff_LoadBlock(std::string_view name, std::span<std::byte> buffer, int offset, const PffArchive& archive);

// Streams an entry. Reading stops at its end.
bool pff_OpenFile(std::string_view name, PffArchive& archive);
int pff_Read(std::span<std::byte> buffer, PffArchive& archive);
int pff_Seek(int offset, SeekFrom origin, PffArchive& archive);

constexpr std::string_view kResourceArchiveName = "rizudar.pff";

enum class ArchiveSetResult { Open, MainMissing, SecondMissing };

// Opens the game's archives into slots 0 and 1, from the current folder or else from the given one. The second name may
// be empty.
ArchiveSetResult res_OpenArchive(std::string_view mainName, std::string_view secondName, std::string_view folder);
void res_CloseArchive();
