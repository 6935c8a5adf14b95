#pragma once

// The menu of orders for the wingman, which the gunship's pilot opens over the view.

struct Command;
struct DefTokens;
struct WorldObject;

// Closes the menu, finds its texts and reads "wingpos.def". The result is the definition reader's.
int wingman_LoadDefs();
int wingman_ParsePosition(const DefTokens* tokens, int lineNumber);

// Both are only for the local player's object. Opening is true when the menu was open already.
bool wingman_OpenMenu(const WorldObject& object);
void wingman_CloseMenu(const WorldObject& object);

// True when the open menu took the command.
bool wingman_HandleKey(const Command& command);

// False while it is closed.
bool wingman_DrawMenu();
