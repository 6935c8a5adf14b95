#pragma once

// The way to every text the game shows. A lookup never fails: what is missing yields an empty text or the caller's
// default. A result stays valid while its table is loaded.

#include <string_view>

struct TextTable;

// Each is null while it is not loaded.
struct TextTables {
    TextTable* errors = nullptr;
    TextTable* game = nullptr;
    TextTable* keyHelp = nullptr;
    TextTable* mission = nullptr;
};

extern TextTables text_Tables;

const char* text_Get(std::string_view section, std::string_view key);
const char* text_GetDefault(std::string_view section, std::string_view key, const char* fallback);
const char* text_GetMission(std::string_view section, std::string_view key);
const char* text_GetMissionInfo(std::string_view section, std::string_view key);
const char* text_GetKeyHelp(std::string_view section, std::string_view key, const char* fallback);

void text_FreeMissionTable();
