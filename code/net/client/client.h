#pragma once

// The client's connection to the server, and joining a game.

void client_Reset();

void client_Close();

enum class ClientWait { Received = 0, RoundOver = 1, Abandoned = 3 };
ClientWait client_WaitMissionInfo();
ClientWait client_WaitObjectState();
void client_SetupHostPlayerList();
void client_PumpWhileLoading();
void client_SendReady();
