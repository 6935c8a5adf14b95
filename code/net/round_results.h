#pragma once

// How the last round ended, as the host's results message told it. A mission's start clears it.

#include "net/messages/player_messages.h"

#include <array>

constexpr int kMaxResultRows = kMaxSeats;

struct ResultRow {
    FixedText<16> name;
    int team = 0;
    int score = 0;
    int extraValue = 0; // Shown in capture the flag
    int kills = 0;
    int deaths = 0;
};

struct TeamResult {
    to_client::Results::Team totals;
    Fixed shotsPerKill = 0; // -1 without a kill
};

struct RoundResults {
    int ownTeam = 0;
    int winningTeam = 0; // In single player, 1 when the mission was won
    int ownRow = -1;
    int rowCount = 0;
    std::array<ResultRow, kMaxResultRows> rows;
    BoundedList<TeamResult, 5> teams;
};

extern RoundResults client_Results;
