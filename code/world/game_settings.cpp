/*
 * Holds the shared settings and answers questions about a game type from one table row, which
 * keeps its text key, tag and team rule together. The team count also depends on the session and
 * the settings.
 */
#include "world/game_settings.h"

GameSettings game_Settings;

namespace {

enum class Teams { EachAlone, AllTogether, Two, TwoOrFour };

struct GameTypeRow {
    std::string_view textKey;
    std::string_view tag;
    Teams teams;
};

// In the order of GameType.
constexpr GameTypeRow kGameTypes[] = {
    {"DEATHMATCH_MP", "_DM", Teams::EachAlone},       {"TEAM_DEATHMATCH_MP", "TDM", Teams::TwoOrFour},
    {"COOPERATIVE_MP", "COP", Teams::AllTogether},    {"TEAM_KING_OF_THE_HILL_MP", "TKH", Teams::TwoOrFour},
    {"KING_OF_THE_HILL_MP", "_KH", Teams::EachAlone}, {"SEARCH_AND_DESTROY_MP", "SAD", Teams::Two},
    {"ATTACK_AND_DEFEND_MP", "AAD", Teams::Two},      {"CAPTURE_THE_FLAG_MP", "CTF", Teams::Two},
    {"FLAGBALL_MP", "_FB", Teams::TwoOrFour},         {"UNKNOWN_GAME_TYPE_MP", "", Teams::Two},
    {"FLAGMATCH_MP", "_FM", Teams::EachAlone},
};

const GameTypeRow& rowOf(GameType type)
{
    // The cast makes a negative value huge, so one comparison sends everything outside the table
    // to the Unknown row, which counts as two teams.
    return kGameTypes[std::size_t(std::size_t(type) < std::size(kGameTypes) ? type : GameType::Unknown)];
}

} // namespace

std::string_view game_TypeTextKey(GameType type)
{
    return rowOf(type).textKey;
}

std::string_view game_TypeTag(GameType type)
{
    return rowOf(type).tag;
}

bool game_IsFreeForAll(GameType type)
{
    return rowOf(type).teams == Teams::EachAlone;
}

int game_TeamCount()
{
    switch (rowOf(net_Session.gameType).teams) {
    case Teams::EachAlone: return 0;
    case Teams::AllTogether: return 1;
    // Any setting but 4 gives 2, so a teamCount of 3 plays as two teams.
    case Teams::TwoOrFour: return game_Settings.teamCount == kMaxTeams ? kMaxTeams : 2;
    case Teams::Two: break;
    }
    return 2;
}
