/*
 * Draws the host's status frame from the server's seats, the session, the team tallies and the
 * network counters. server_DrawStatus decides whether a frame is due, opens the scene, lays down
 * the seats, header, teams and counters, puts the panels over them and presents the result. The
 * helpers print through one function into the open scene, so they belong between BeginScene and
 * EndScene. What lasts from frame to frame here is the time of the last redraw and the place of
 * the moving dot. server_DrawScoreLines is one of the panels and can also be called from outside.
 */
#include "hud/status_screen.h"

#include "app/game_state.h"
#include "core/base/format.h"
#include "core/files/text_lookup.h"
#include "core/input/command_switches.h"
#include "graphics/brelk/ghw.h"
#include "graphics/game_font_set.h"
#include "graphics/hud2d.h"
#include "graphics/ui_boxes.h"
#include "graphics/ui_palette.h"
#include "hud/overlays.h"
#include "mission/commands/prompt.h"
#include "net/provider.h"
#include "net/server/rules.h"
#include "net/server/scores.h"
#include "world/game_settings.h"
#include "world/play_state.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kRedrawPumps = 15;
// The steps of one full run of the dot, out and back, so it has 16 steps each way.
constexpr int kDotPositions = 32;
// A single silent period goes unmentioned; from the second on, the count follows the seat's line.
constexpr int kSilenceShown = 2;

// By team number.
constexpr std::uint32_t kSeatColours[] = {0xFF00FF00, 0xFF00AFFF, 0xFFFF0000, 0xFFFFFF00, 0xFFFF027F};
// hasTeamColour lets teams 0 to kMaxTeams through, so both this table and the one above need
// kMaxTeams + 1 entries.
constexpr std::uint32_t kScoreColours[] = {kUiLine, kUiLightBlue, kUiRed, kUiYellow, 0xFFFF027F};

// In the order of GameType.
constexpr std::string_view kTypeTags[] = {"DM",  "TDM", "COOP",  "TKOTH", "KOTH", "S&D",
                                          "A&D", "CTF", "FBALL", "UNK",   "FMAT"};

struct ScreenState {
    std::uint32_t lastRedraw = 0;
    int dot = 0;
} screen;

const char* text(std::string_view key)
{
    return text_Get("Server", key);
}

void print(int x, int y, std::string_view line, std::uint32_t colour = kUiWhite, Hud2dAlign align = Hud2dAlign::Left)
{
    hud2d_DrawText(hud2d_Screen, x, y, line, gameloop_Fonts.small, colour, align);
}

void printCounter(int x, int y, std::string_view key, int value)
{
    print(x, y, str_Format("%s %i", text(key), value));
}

// To be asked before either colour table is indexed with the seat's team.
bool hasTeamColour(const PlayerSlot& seat)
{
    return server_IsPlayer(seat) && seat.team >= 0 && seat.team <= kMaxTeams;
}

std::string seatLine(const PlayerSlot& seat)
{
    if (!server_IsPlayer(seat))
        return str_Format("%02i %s", seat.index, text("STRSRV01"));
    const NetTraffic::Counters& traffic = seat.traffic.lastPeriod;
    // The traffic switch replaces the class and name with the bytes sent and received in the last
    // period. The silence count is added to either form.
    const std::string line = server_State.showTraffic
                                 ? str_Format("%02i %5i %3i", seat.index, traffic.bytesSent, traffic.bytesReceived)
                                 : str_Format("%02i [%d] %s", seat.index, seat.characterClass, seat.name);
    return seat.silentPeriods < kSilenceShown ? line : str_Format("%s (%i)", line, seat.silentPeriods);
}

void drawSeats()
{
    std::uint32_t colour = kUiWhite;
    // Seat 0 is left out, so seat 1 takes the top row at 48 and seat 2 the next at 76.
    for (const PlayerSlot& seat : server_Seats().subspan(1)) {
        const bool offered = seat.index < game_Settings.maxPlayers;
        // Seat 0 counts toward maxPlayers: with 8, seats 1 to 7 are offered and the rest show
        // dashes. Those keep the colour of the last offered seat.
        if (offered)
            colour = hasTeamColour(seat) ? kSeatColours[seat.team] : kUiWhite;
        print(32, 48 + 28 * (seat.index - 1), offered ? seatLine(seat) : "----", colour);
    }
}

void drawHeader()
{
    const bool online = net_Session.networkMode == NetworkMode::OnlineService;
    const auto type = std::size_t(net_Session.gameType);
    // As an unsigned number a negative type is very large, so this one comparison sends types on
    // either side of the table to the unknown tag.
    const std::string_view tag = kTypeTags[type < std::size(kTypeTags) ? type : std::size_t(GameType::Unknown)];
    print(512, 10, str_Format("%s %s [%s]", text(online ? "STRSRV02" : "STRSRV03"), game_Settings.gameName, tag),
          kUiWhite, Hud2dAlign::Center);
    if (online)
        print(10, 10, str_Format("%s 0x%04x", text("STRSRV09"), net_GetRecvPort()));
    if (gameloop_State.timeLeft != kNoTimeLimit) {
        // The time left is counted in pumps. The product is formed in 64 bits so that a long limit
        // doesn't overflow before the division.
        const auto seconds = int(std::int64_t(gameloop_State.timeLeft) * kPumpMilliseconds / 1000);
        // Hours, minutes and seconds: 3725 seconds read 1:02:05.
        print(1000, 10, str_Format("%i:%02i:%02i", seconds / 3600, seconds / 60 % 60, seconds % 60), kUiWhite,
              Hud2dAlign::Right);
    }
}

std::string teamLine(int value, std::string_view key)
{
    return str_Format("  %2i %s", value, text(key));
}

std::string runningScore(const TeamRecord& team, std::string_view key)
{
    // Hill time is in seconds and shown as minutes and seconds, so 75 reads 1:15. Other types show
    // flag captures or net points.
    if (net_Session.gameType == GameType::TeamKingOfTheHill)
        return str_Format("  %2i:%02i %s", team.hillTime / 60, team.hillTime % 60, text(key));
    return teamLine(net_Session.gameType == GameType::CaptureTheFlag ? team.flagCaptures : team.sum.netPoints(), key);
}

void drawTeams()
{
    constexpr int kLeft = 800;
    const GameTallies& games = server_Games;
    // Comes before the running scores further down, which read the teams' sums.
    server_SumTeamScores();
    print(kLeft, 100, text("STRSRV04"));
    print(kLeft, 130, teamLine(games.wins[2], "STRSRV05"));
    print(kLeft, 160, teamLine(games.wins[1], "STRSRV06"));
    // Games that neither of the two teams won: 10 played with 4 and 3 wins leave 3.
    print(kLeft, 190, teamLine(games.played - games.wins[1] - games.wins[2], "STRSRV07"));
    print(kLeft, 230, text("STRSRV08"));
    print(kLeft, 260, runningScore(server_GetTeam(2), "STRSRV05"));
    print(kLeft, 290, runningScore(server_GetTeam(1), "STRSRV06"));
}

void drawCounters()
{
    constexpr int kFirstRow = 704;
    constexpr int kSecondRow = 736;
    const int rate = gameloop_State.rendersPerSecond;
    const int countdown = server_State.startCountdown;
    const auto players = std::ranges::count_if(server_Seats().subspan(1), server_IsPlayer);
    // Above 60 a fixed text takes the place of the figure.
    print(16, kFirstRow, str_Format(rate <= 60 ? "%s %i" : "%s 63+", text("STRSRV10"), rate));
    // The pump time is capped at 1000 and divided by 10 to give a percentage, so 370 reads 37% and
    // 1000 or more reads 100%.
    print(200, kFirstRow, str_Format("%s %i%%", text("STRSRV17"), std::min(state_TakePumpTime(), 1000u) / 10));
    // The part after the colon is what remains out of 62, so a countdown of 200 reads 3:14.
    print(320, kFirstRow, str_Format("%s %i:%02i ", text("STRSRV24"), countdown / 62, countdown % 62));
    printCounter(512, kFirstRow, "STRSRV11", int(net_Provider.playersJoined));
    printCounter(700, kFirstRow, "STRSRV25", int(players));
    printCounter(16, kSecondRow, "STRSRV12", int(net_Provider.datagramsSent));
    printCounter(200, kSecondRow, "STRSRV13", int(net_Provider.datagramsReceived));

    // It runs to and fro while the host is alive.
    print(700 + 5 * std::min(screen.dot, kDotPositions - screen.dot), kSecondRow, ".");
    // The smaller of the step and its distance from 32 makes the dot turn round: step 5 is drawn
    // at 725, step 16 at 780 and step 31 at 705. Then it starts over.
    screen.dot = (screen.dot + 1) % kDotPositions;
}

void drawPanels()
{
    // The panels are painted in this order, so a later one covers an earlier one where they
    // overlap, and the table at the end of a game covers them all.
    overlay_DrawLines(hud2d_Screen, 10, 600);
    if (cmd_Switches.messageLog)
        overlay_DrawMessageLog(hud2d_Screen);
    if (prompt_GetMode() != PromptMode::None)
        overlay_DrawTextEntry(hud2d_Screen, 50, 480);
    if (cmd_Switches.quitPrompt)
        overlay_DrawQuitConfirm(hud2d_Screen);
    if (server_State.showPlayerList)
        server_DrawScoreLines();
    if (gameloop_State.gameOver && net_Session.gameType != GameType::Cooperative)
        overlay_DrawEndGame();
}

std::string scoreLine(PlayerSlot& seat)
{
    if (!server_IsPlayer(seat))
        return "--";
    const int score = server_GetPlayerScore(seat);
    switch (net_Session.gameType) {
    case GameType::TeamKingOfTheHill:
    case GameType::KingOfTheHill: return str_Format("%2i %2i:%02i %s", seat.index, score / 60, score % 60, seat.name);
    case GameType::CaptureTheFlag:
    case GameType::Flagmatch: return str_Format("%2i %2i %s", seat.index, score, seat.name);
    default: return str_Format("%2i %3i %s", seat.index, score, seat.name);
    }
}

} // namespace

void server_DrawStatus()
{
    // The order matters: BeginScene is tried last, so leaving on the device check or the redraw
    // interval doesn't leave a scene open.
    if (Ghw.CheckDevice() != GhwResult::Ok || gameloop_State.pumpCounter - screen.lastRedraw < kRedrawPumps ||
        Ghw.BeginScene() != GhwResult::Ok)
        return;
    // Noted once the scene has opened, so a failed BeginScene is tried again on the next call
    // without another wait of 15 pumps.
    screen.lastRedraw = gameloop_State.pumpCounter;
    Ghw.SetClearColor(0);
    Ghw.SetClearDepth(0);
    Ghw.Clear(nullptr, kClearAll);

    drawSeats();
    drawHeader();
    if (server_CountsGames())
        drawTeams();
    drawCounters();
    drawPanels();
    net_DrawUnknownPacketCounts();
    Ghw.EndScene();
    Ghw.Present();
}

void server_DrawScoreLines()
{
    constexpr int kRows = 16;
    ui_DrawStdBox(hud2d_Screen, 100, 100, 924, 668, true);
    // Sixteen seats to a column, seat 0 included. Seat 18 falls in column 1, row 2, which is x =
    // 330 and y = 240.
    for (PlayerSlot& seat : server_Seats())
        print(seat.index / kRows * 200 + 130, (seat.index % kRows + 6) * 30, scoreLine(seat),
              hasTeamColour(seat) ? kScoreColours[seat.team] : kUiLine);
}
