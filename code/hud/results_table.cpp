// The table that ends a multiplayer round.

#include "hud/overlays.h"

#include "core/base/format.h"
#include "hud/overlay_style.h"
#include "net/round_results.h"
#include "world/game_settings.h"

#include <algorithm>

namespace {

// The pages are numbered 0 and 1, so the table can show 32 rows at the most.
constexpr int kRowsPerPage = 16;
constexpr int kNameX = 130;

// Set by overlay_SetScorePage and kept from one drawing of the table to the next.
int shownPage = 0;

// The name, the score, the extra value, the kills and the deaths.
using Cells = std::array<std::string, 5>;

void drawRow(int y, const Cells& cells, std::uint32_t colour)
{
    overlay_DrawTextAligned(kNameX, y, cells[0], colour, Hud2dAlign::Left);
    for (int column = 1; column < std::ssize(cells); ++column)
        overlay_DrawTextAligned(300 + 100 * column, y, cells[column], colour, Hud2dAlign::Center);
}

// Guards the table lookups by team: the winners' titles are indexed by team - 1, the row colours
// by team itself.
bool isTeam(int team)
{
    return team >= 1 && team <= kMaxTeams;
}

std::string_view titleKey(GameType type)
{
    constexpr std::string_view kWinners[kMaxTeams] = {"STROVER32", "STROVER33", "STROVER61", "STROVER62"};
    // These types share one title whatever winningTeam holds. In the others, a winningTeam that is
    // no valid team gets a title of its own.
    if (game_IsFreeForAll(type) || type == GameType::Cooperative || type == GameType::Unknown)
        return "STROVER35";
    return isTeam(client_Results.winningTeam) ? kWinners[client_Results.winningTeam - 1] : "STROVER34";
}

Cells headers(GameType type)
{
    const bool flags = type == GameType::CaptureTheFlag;
    const std::string_view score = flags ? "STROVER37" : type == GameType::KingOfTheHill ? "STROVER38" : "STROVER39";
    return {overlay_Text("STROVER36"), overlay_Text(score), flags ? overlay_Text("STROVER65") : "",
            overlay_Text("STROVER40"), overlay_Text("STROVER41")};
}

Cells cellsOf(int place, const ResultRow& row, GameType type)
{
    // In these two types the score is a number of seconds, shown as minutes and seconds: 125
    // becomes 2:05.
    const bool timed = type == GameType::TeamKingOfTheHill || type == GameType::KingOfTheHill;
    return {str_Format("%2i %s", place, row.name),
            timed ? str_Format("%2i:%02i", row.score / 60, row.score % 60) : str_Format("%i", row.score),
            type == GameType::CaptureTheFlag ? str_Format("%i", row.extraValue) : "", str_Format("%i", row.kills),
            str_Format("%i", row.deaths)};
}

} // namespace

void overlay_SetScorePage(int page)
{
    // With 16 rows or fewer the page is forced to 0, since page 1 would be empty. This uses the
    // row count at the time of the call.
    shownPage = client_Results.rowCount > kRowsPerPage ? std::clamp(page, 0, 1) : 0;
}

void overlay_DrawEndGame()
{
    const GameType type = net_Session.gameType;
    overlay_DrawTitledBox(hud2d_Screen, 8, 8, 1015, kVirtualScreenHeight - 8,
                          text_GetDefault("Overlays", "STROVR_ENDGAME", "!End Game"));
    overlay_DrawCentred(gameloop_Fonts.small, 20, overlay_Text(titleKey(type)), kUiLine);
    drawRow(60, headers(type), kUiLine);

    const int first = shownPage * kRowsPerPage;
    // Page 1 starts at index 16, which is place 17, and stops early when the rows run out. The
    // sixteenth row of a page is drawn at 90 + 25 * 15 = 465, above the closing line at 500.
    for (int index = first; index < std::min(first + kRowsPerPage, client_Results.rowCount); ++index) {
        const ResultRow& row = client_Results.rows[index];
        drawRow(90 + 25 * (index - first), cellsOf(index + 1, row, type),
                !game_IsFreeForAll(type) && isTeam(row.team) ? kUiTeamColours[row.team] : kUiLine);
    }
    overlay_DrawCentred(gameloop_Fonts.small, 500, overlay_Text("STROVER42"), kUiLine);
}
