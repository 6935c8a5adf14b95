#pragma once

// The server's work in each pump.

int server_GetStartCountdown();

// Those in the game whose characters are active.
int server_CountPlayers();

void server_Update();
void server_PumpPackets();
void server_SetFlushEnabled(bool enabled);

void server_SetDelay(int delay);

void server_SetFireMissionCount(int count);
