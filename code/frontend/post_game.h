#pragma once

// The "Post Menu" state, which runs for one pump after a mission and decides where the program goes next.

// Always ends the state.
bool postmenu_Pump();

// Puts the network back as the menus expect it, ready for single player.
void mp_ResetNetwork();

// Ends the session, and starts the server and the client afresh on the loopback.
void mp_RestartLoopback();

// Restarts the menus; when that fails it tells the player, lets the program end and gives false.
bool frontend_RestartMenusOrQuit();
