#pragma once

// Carries out one command: it checks the guards of the command's row, offers it to the open menus and to the player's
// soldier or gunship, and otherwise does it here.

#include "core/input/command_id.h"
#include "core/input/command_switches.h"

void cmd_Execute(const Command& command);

// Ends the pause, and with it the save and load menus.
void cmd_EndPause();

// Whether this host sees the server's status in place of the world.
bool cmd_IsServerStatusShown();
