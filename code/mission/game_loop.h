#pragma once

// The "Game Loop" state, in which a mission is played: its pump and tick, its exit, and what the commands ask of it.

#include "world/play_state.h"

// True leaves the state.
bool gameloop_Pump();
void gameloop_Tick();
void gameloop_Exit();

void gameloop_ToggleCommandMap();
void gameloop_SetShowStats(bool on);

// Shows a line of the mission's "Triggered Text" section.
void gameloop_ShowTriggeredText(int number);
