#pragma once

// The client's connection to the server, and joining a game.

void client_Reset();

void client_Close();
