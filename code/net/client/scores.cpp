/*
 * Turns the server's score lists and end-of-round results into client_Scores and client_Results,
 * and appends the results to a text file. A new score list replaces the rows and teams of the one
 * before. Results are stored first and then formatted from client_Results, so the text is only as
 * current as the last storeResults. The fileWritten flag limits the file to one entry until
 * client_ClearScoreState resets it for the next round.
 */
#include "net/client/scores.h"

#include "core/base/format.h"
#include "core/input/force_feedback.h"
#include "core/settings/switches.h"
#include "net/client/handlers.h"
#include "net/client/roster.h"
#include "net/client/state.h"
#include "net/round_results.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "world/local_player.h"
#include "world/play_state.h"

#include <algorithm>
#include <utility>

ClientScores client_Scores;
RoundResults client_Results;

namespace {

// Gives the type's name for the file and says whether a Winner line follows. A type without a row
// here, such as Cooperative or Flagmatch, gets neither line.
constexpr struct {
    GameType type;
    const char* name;
    bool teamWins;
} kGameTypes[] = {
    {GameType::Deathmatch, "Deathmatch", false},
    {GameType::TeamDeathmatch, "Team Deathmatch", true},
    {GameType::TeamKingOfTheHill, "Team King of the Hill", true},
    {GameType::KingOfTheHill, "King of the Hill", false},
    {GameType::SearchAndDestroy, "Search and Destroy", true},
    {GameType::AttackAndDefend, "Attack and Defend", true},
    {GameType::CaptureTheFlag, "Capture the Flag", true},
    {GameType::Flagball, "FlagBall", true},
};

// Indexed by the winning team, which storeResults has already forced to 0 if it was out of range.
constexpr const char* kWinners[] = {"None", "Team Blue", "Team Red", "Team Yellow", "Team Violet"};

void onScoreList(const to_client::ScoreList& list)
{
    ClientScores& scores = client_Scores;
    scores.kind = list.flags;
    scores.rows.clear();
    // Players whose object this client can't find are left out. The local player's value comes
    // from the separate ownValue, not from the shared list.
    for (const auto& [index, value] : list.players)
        if (const WorldObject* object = obj_AtIndex(index))
            scores.rows.add({roster_DisplayName(object).c_str(), object == player_State.object ? list.ownValue : value,
                             index, object->seat});

    // Cleared first, because a list shorter than the array would leave old teams behind.
    scores.teams = {};
    std::ranges::copy(list.teams, scores.teams.begin());
    // Entry 0 is not a real team, so three entries mean two teams. The size becomes an int before
    // the subtraction, so that an empty list gives -1, raised to 0, instead of wrapping round.
    scores.teamCount = std::max(int(list.teams.size()) - 1, 0);
    if (net_Session.isNetworkClient() && (scores.teamCount == 2 || scores.teamCount == kMaxTeams))
        game_Settings.teamCount = scores.teamCount;
}

void storeResults(const to_client::Results& message, const WorldObject& player)
{
    RoundResults& results = client_Results;
    results = {};
    results.ownTeam = player.team;
    results.winningTeam = message.winner >= 0 && message.winner <= kMaxTeams ? message.winner : 0;
    for (const auto& given : message.players) {
        const WorldObject* object = obj_AtIndex(given.object);
        // Taken before rowCount goes up, so ownRow is the index of the row about to be filled.
        if (object == &player)
            results.ownRow = results.rowCount;
        results.rows[results.rowCount++] = {.name = roster_DisplayName(object).c_str(),
                                            .team = object ? object->team : 0,
                                            .score = given.score,
                                            .extraValue = given.flagReturns,
                                            .kills = given.kills,
                                            .deaths = given.deaths};
    }
    // Adds shots per kill in fixed point: 30 shots and 4 kills give 7.5 times kFixedOne. The
    // product is made in 64 bits so that it can't overflow 32, and -1 stands for no kills, where
    // there is nothing to divide by.
    for (const auto& team : message.teams)
        results.teams.add({team, team.kills != 0 ? Fixed(std::int64_t(team.shots) * kFixedOne / team.kills) : -1});
}

// Storing has to come before writing, since the file's text is built from client_Results. Without
// a local player object both are skipped, but force feedback is still cleared.
void onResults(const to_client::Results& message)
{
    if (net_Session.isNetworkClient())
        gameloop_State.gameOver = true;
    if (player_State.object) {
        storeResults(message, *player_State.object);
        client_WriteScores();
    }
    ffb_Clear();
}

// Returns a view of text held in global state, so use it before that state changes.
std::string_view gameTitle()
{
    if (!net_Session.hosting)
        return client_State.gameTitle;
    return net_Session.networkMode == NetworkMode::OnlineService ? game_Settings.gameName : game_Settings.displayTitle;
}

std::string describeGame()
{
    const platform::CalendarTime now = platform::localTime();
    std::string text = str_Format("Game Stats for Game: %s\n", gameTitle());
    text += str_Format("  Date: %i/%i/%i, %i:%02i\n", now.month, now.day, now.year, now.hour, now.minute);
    for (const auto& [type, name, teamWins] : kGameTypes) {
        if (type != net_Session.gameType)
            continue;
        text += str_Format("  Game type: %s\n", name);
        if (teamWins)
            text += str_Format("  Winner: %s\n", kWinners[client_Results.winningTeam]);
    }
    return text;
}

// The rank is just the row's position plus one; nothing is sorted here, so the order is the one
// the server sent.
std::string describePlayers()
{
    const bool scoresAreTimes =
        net_Session.gameType == GameType::KingOfTheHill || net_Session.gameType == GameType::TeamKingOfTheHill;
    std::string text = "  Players ( rank, name, score, kills, deaths )\n";
    for (int rank = 1; rank <= client_Results.rowCount; ++rank) {
        const ResultRow& row = client_Results.rows[rank - 1];
        const std::string score =
            scoresAreTimes ? str_Format("%2i:%02i", row.score / 60, row.score % 60) : str_Format("%3i", row.score);
        text += str_Format("    %2i %20s %s %3i %3i\n", rank, row.name, score, row.kills, row.deaths);
    }
    return text;
}

constexpr NetHandlerRow<> kRows[] = {net_Handler<onScoreList>, net_Handler<onResults>};

} // namespace

// Resetting fileWritten allows the next round to be written. The player's choice of overlay is
// kept, and a row-by-row fetch of the roster is abandoned.
void client_ClearScoreState()
{
    client_Scores.rows.clear();
    client_Scores.teams = {};
    client_Scores.fileWritten = false;
    client_Roster.requestedRow.reset();
}

void client_CycleScoreOverlay()
{
    ScoreOverlay& overlay = client_Scores.overlay;
    // Steps from Corner to KillList to Hidden and back to Corner. This relies on the order of the
    // enumerators, with Hidden last.
    overlay = overlay == ScoreOverlay::Hidden ? ScoreOverlay::Corner : ScoreOverlay(int(overlay) + 1);
}

void client_WriteScores()
{
    // The exchange stands last so that the flag is set only if the text is really going to be
    // written. Later calls in the same round then do nothing.
    if (main_Switches.saveScores && net_Session.multiplayer && !std::exchange(client_Scores.fileWritten, true))
        platform::appendToFile("scores.txt", describeGame() + describePlayers() + "\n");
}

ClientHandlers client_ScoreHandlers()
{
    return kRows;
}
