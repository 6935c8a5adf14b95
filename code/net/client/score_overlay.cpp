// The score as the player sees it during a round: a corner of the screen, or the whole list in a box.

#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "graphics/game_font_set.h"
#include "graphics/hud2d.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "net/client/scores.h"
#include "world/game_settings.h"
#include "world/local_player.h"
#include "world/object_store.h"
#include "world/play_state.h"

namespace {

constexpr int kCornerLeft = 845;
constexpr int kCornerTitleTop = 375;
constexpr int kCornerTop = 395;
constexpr int kCornerLineHeight = 15;
// Limits the corner list only; the title above it still counts all the rows.
constexpr std::size_t kCornerRows = 8;

constexpr int kListLeft = 130;
constexpr int kListTop = 180;
constexpr int kListColumnWidth = 250;
constexpr int kListLineHeight = 30;
constexpr int kListRowsPerColumn = 16;

constexpr std::uint32_t kViolet = 0xFFFF027F;

// By team number.
constexpr std::uint32_t kTeamColours[] = {kUiLine, kUiLightBlue, kUiRed, kUiYellow, kViolet};
// Entry 0 is a placeholder, since teamLines counts teams from 1.
constexpr const char* kTeamKeys[] = {"", "STRCLI05", "STRCLI06", "STRCLI17", "STRCLI18"};
constexpr const char* kGoalKeys[] = {"", "STRCLI07", "STRCLI08"};

using Lines = std::vector<std::string>;

// Splits whole seconds into minutes and seconds, so 125 gives " 2:05" before the name.
std::string timedLine(int seconds, std::string_view name)
{
    return str_Format("%2i:%02i %s", seconds / 60, seconds % 60, name);
}

std::string countedLine(int value, std::string_view name)
{
    return str_Format("%3i %s", value, name);
}

// Takes the first eight rows in the order they are stored. In a competing game the local player's
// row is added even if it lies further down, so a player in twelfth place appears as the ninth
// line. Values are read as times only if the last score list carried the HillTimes flag.
Lines playerLines(bool competing)
{
    const bool timed = competing && client_Scores.kind.has(to_client::ScoreListFlag::HillTimes);
    const int own = obj_IndexOf(player_State.object);
    Lines lines;
    for (const ScoreRow& row : client_Scores.rows)
        if (lines.size() < kCornerRows || (competing && row.objectIndex == own))
            lines.push_back(timed ? timedLine(row.value, row.name) : countedLine(row.value, row.name));
    return lines;
}

// Lists two teams unless the score list gave exactly kMaxTeams, so two lines appear even before
// the first list has arrived, when teamCount is 0.
Lines teamLines(bool timed)
{
    Lines lines;
    const int teamCount = client_Scores.teamCount == kMaxTeams ? kMaxTeams : 2;
    for (int team = 1; team <= teamCount; ++team) {
        const auto& entry = client_Scores.teams[team];
        const char* name = text_Get("Client", kTeamKeys[team]);
        lines.push_back(timed ? timedLine(entry.value, name) : countedLine(entry.value, name));
        if (timed && entry.onHill != 0)
            lines.back() += str_Format(" (%i)", entry.onHill);
    }
    return lines;
}

// The team must be 1 or 2, as kGoalKeys has no text for higher numbers.
std::string goalLine(int team)
{
    const auto& entry = client_Scores.teams[team];
    return str_Format("%i %s %i)", entry.value, text_Get("Client", kGoalKeys[team]), entry.goal);
}

// Chooses the lines by game type. An unknown type gives an empty list, and drawCorner then shows
// its title alone.
Lines cornerLines()
{
    switch (net_Session.gameType) {
    case GameType::Cooperative: return playerLines(false);
    case GameType::Deathmatch:
    case GameType::KingOfTheHill:
    case GameType::Flagmatch: return playerLines(true);
    case GameType::TeamKingOfTheHill: return teamLines(true);
    case GameType::TeamDeathmatch:
    case GameType::Flagball: return teamLines(false);
    case GameType::SearchAndDestroy:
    case GameType::CaptureTheFlag: return {goalLine(1), goalLine(2)};
    // With goals of 0 for team 1 and 3 for team 2, the line is team 2's.
    case GameType::AttackAndDefend: return {goalLine(client_Scores.teams[1].goal != 0 ? 1 : 2)}; // The attackers.
    case GameType::Unknown: break;
    }
    return {};
}

void drawCorner(const Screen2D& screen)
{
    const FontHandle& font = gameloop_Fonts.small;
    hud2d_DrawText(screen, kCornerLeft, kCornerTitleTop,
                   str_Format("%s %i", text_Get("Client", "STRCLI04"), client_Scores.rows.size()), font, ui_HudColor);
    int y = kCornerTop;
    for (const std::string& line : cornerLines()) {
        hud2d_DrawText(screen, kCornerLeft, y, line, font, ui_HudColor);
        y += kCornerLineHeight;
    }
}

// The object is looked up at each drawing, so the colour follows its present team. Colour 0 serves
// games without teams, rows whose object is not found, and team numbers above kMaxTeams, which
// would otherwise read past the table.
std::uint32_t colourOf(const ScoreRow& row)
{
    const WorldObject* object = obj_AtIndex(row.objectIndex);
    const bool teamGame =
        net_Session.gameType != GameType::Deathmatch && net_Session.gameType != GameType::KingOfTheHill;
    return kTeamColours[teamGame && object && object->team <= kMaxTeams ? object->team : 0];
}

void drawKillList(const Screen2D& screen)
{
    const FontHandle& font = gameloop_Fonts.small;
    ui_DrawStdBox(screen, 100, 68, 924, 700, true);
    hud2d_DrawText(screen, kVirtualScreenWidth / 2, 120, text_Get("Client", "STRCLI09"), font, ui_HudColor,
                   Hud2dAlign::Center);
    // Counts from 0 and fills one column before the next. Places 0 to 15 go down the first column;
    // place 17 goes to x = 130 + 250 = 380 and y = 180 + 30 = 210. The 64 rows that the list can
    // hold fill four columns, the last starting at x = 880.
    int place = 0;
    for (const ScoreRow& row : client_Scores.rows) {
        hud2d_DrawText(screen, kListLeft + place / kListRowsPerColumn * kListColumnWidth,
                       kListTop + place % kListRowsPerColumn * kListLineHeight,
                       str_Format("%2i %2i %s", place + 1, row.seat, row.name), font, colourOf(row));
        ++place;
    }
}

} // namespace

// Draws nothing once the game is over, which onResults sets on a network client.
// ScoreOverlay::Hidden matches neither branch.
void client_DrawScoreOverlay(const Screen2D& screen)
{
    if (!net_Session.multiplayer || gameloop_State.gameOver)
        return;
    if (client_Scores.overlay == ScoreOverlay::Corner)
        drawCorner(screen);
    else if (client_Scores.overlay == ScoreOverlay::KillList)
        drawKillList(screen);
}
