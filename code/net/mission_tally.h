#pragma once

// What the local player has achieved in a single-player mission, as the server counts it.

struct KillTally {
    int present = 0; // At the mission's start
    int killed = 0;
    int points = 0;
};

struct MissionTally {
    KillTally targets;
    KillTally ordinary;
    KillTally heavy;   // Unit types 3 and 4
    KillTally special; // Unit type 9
    int friendlyKills = 0;
    int friendlyPenalty = 0; // Negative
    int objectives = 0;
    int objectivesDone = 0;
    int objectiveBonus = 0;

    int score() const
    {
        return targets.points + ordinary.points + heavy.points + special.points + objectiveBonus + friendlyPenalty;
    }
};

extern MissionTally server_Tally;
