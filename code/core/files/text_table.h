#pragma once

// Compiled text files, which map a section and a key to a text. Names match without regard to case. Every lookup takes
// a null table, and gives null for what it does not find.

#include <cstdint>
#include <string_view>

struct TextTable;

constexpr std::uint32_t kStartupTextTag = 0x1000;
constexpr std::uint32_t kMenuTextTag = 0x2000;
constexpr std::uint32_t kMissionTextTag = 0x3000;

// Null when the file is missing or damaged. The table is one block of the main heap, freed with mem_FreeMem.
TextTable* textmgr_Load(std::string_view fileName, std::uint32_t ownerTag);

const char* textmgr_Find(const TextTable* table, std::string_view section, std::string_view key);

// Entries by number, through all sections: the text, and its key.
int textmgr_GetCount(const TextTable* table);
const char* textmgr_GetEntry(const TextTable* table, int index);
const char* textmgr_GetName(const TextTable* table, int index);
