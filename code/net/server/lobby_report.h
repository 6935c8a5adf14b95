#pragma once

// What the server tells the online lobby about its game.

void server_ReportToLobby(bool closing);

void server_BuildGameInfo();
