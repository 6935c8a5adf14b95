/*
 * Looks up texts in the shared tables and puts a fallback in place of anything not found. Each
 * getter picks one table and shares lookUp, so an unloaded table and an unknown key look the same
 * to the caller.
 */
#include "core/files/text_lookup.h"

#include "core/base/memory.h"
#include "core/files/text_table.h"

TextTables text_Tables;

namespace {

const char* lookUp(const TextTable* table, std::string_view section, std::string_view key, const char* fallback)
{
    const char* text = textmgr_Find(table, section, key);
    return text ? text : fallback;
}

} // namespace

const char* text_Get(std::string_view section, std::string_view key)
{
    return lookUp(text_Tables.game, section, key, "");
}

const char* text_GetDefault(std::string_view section, std::string_view key, const char* fallback)
{
    return lookUp(text_Tables.game, section, key, fallback);
}

const char* text_GetMission(std::string_view section, std::string_view key)
{
    return lookUp(text_Tables.mission, section, key, "");
}

const char* text_GetMissionInfo(std::string_view section, std::string_view key)
{
    return text_GetMission(section, key);
}

const char* text_GetKeyHelp(std::string_view section, std::string_view key, const char* fallback)
{
    return lookUp(text_Tables.keyHelp, section, key, fallback);
}

// A table is one block, so one call frees it all. Clearing the pointer makes later mission lookups
// yield empty texts; results fetched earlier must no longer be used.
void text_FreeMissionTable()
{
    mem_FreeMem(text_Tables.mission);
    text_Tables.mission = nullptr;
}
