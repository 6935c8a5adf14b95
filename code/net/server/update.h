#pragma once

// The server's work in each pump: it reads its clients, runs the periodic jobs, and serves each seat.

void server_Update();

// For the loading screens, so that a host keeps its clients while it loads.
void server_PumpPackets();

// Answers at once what the host's own player has sent.
void server_AnswerHost();

// Says whether a mission is running.
void server_SetFlushEnabled(bool enabled);

// In periods.
int server_GetStartCountdown();

// Those in the game whose characters are active.
int server_CountPlayers();

void server_SetFireMissionCount(int count);

// From 0 to 100.
void server_SetDelay(int delay);
