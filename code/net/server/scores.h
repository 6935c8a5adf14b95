#pragma once

// The standing of the players and the teams, and the messages that carry it.

#include "net/messages/player_messages.h"
#include "net/server/seats.h"

constexpr int kTeamRecords = 70;

struct TeamRecord {
    FixedText<32> name;

    // Summed from the team's players by server_SumTeamScores.
    ScoreCounters sum;
    int playersInHill = 0;

    // Counted as they happen.
    int hillTime = 0; // Periods.
    int flagCaptures = 0;
    int targetsDestroyed = 0;
};

// A number outside the table gives record 0, which is nobody's.
TeamRecord& server_GetTeam(int team);
void server_SumTeamScores();
void server_ClearTeamScores();

// The first team to reach the limit wins; when the time is up, the one that leads alone. Nothing while the game goes
// on.
std::optional<int> server_RaceOutcome(int (*valueOf)(const TeamRecord&), int limit);

// Also stores the score and the sort key in the seat.
int server_GetPlayerScore(PlayerSlot& seat);

// 1 when the first ranks higher, -1 when the second does.
int server_ComparePlayers(const PlayerSlot& a, const PlayerSlot& b);

// Without ranking the table is just emptied.
void server_BuildResults(bool ranked, int winner = 0);
const to_client::Results& server_GetResults();

void server_SendScoreList();
