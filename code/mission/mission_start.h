#pragma once

// Loads a mission and sets every part of the game up for it, in a fixed order.

enum class StartMode {
    Full,
    Restart, // Keeps the terrain, the device's resources, the sound banks and the mission's texts.
};

void gameloop_Enter();

// A start that fails leaves another state pending.
void gameloop_StartMission(StartMode mode);

// Stops the running mission and starts it again without leaving the state.
void gameloop_RestartInPlace();

// What every end of a mission does: runs the end events, puts the results in the profile and frees the seats.
void gameloop_ConcludeMission();

// Undoes what the start did to the game's attributes.
void gameloop_RestoreAttributes();

// Whether the last start ended on the screen of critical errors.
bool gameloop_CriticalErrorsShown();
