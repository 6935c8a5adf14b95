#pragma once

// The menu of orders for the wingman.

int wingman_LoadDefs();
bool wingman_DrawMenu();

struct Command;

// True when the open menu took the command.
bool wingman_HandleKey(const Command& command);
