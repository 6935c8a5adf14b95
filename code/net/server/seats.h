#pragma once

// The server's seats, one for each player.

void server_Init();
void server_LoadTeamNames();
