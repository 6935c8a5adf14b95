#pragma once

// The running score that the server sends every few seconds, the overlay that shows it, and the file of results.

#include "net/messages/player_messages.h"

struct Screen2D;

struct ScoreRow {
    FixedText<32> name;
    int value = 0;
    int objectIndex = kNoObject;
    int seat = 0;
};

enum class ScoreOverlay { Corner, KillList, Hidden };

struct ClientScores {
    Flags<to_client::ScoreListFlag> kind;
    BoundedList<ScoreRow, 64> rows;
    std::array<to_client::ScoreList::Team, 5> teams{}; // By team number.
    int teamCount = 0;
    ScoreOverlay overlay = ScoreOverlay::Corner;
    bool fileWritten = false;
};

extern ClientScores client_Scores;

// At a mission's start.
void client_ClearScoreState();

void client_CycleScoreOverlay();
void client_DrawScoreOverlay(const Screen2D& screen);

// With "/S", appends the round's results to "scores.txt", once.
void client_WriteScores();
