#pragma once

// The buttons that every screen has: on to another screen, back with or without the changes made, and out.
// The screens are named by the buttons' PARAM1; going back to none means one screen back.

#include "frontend/mnulib/primitives.h"

// A parameter other than 1 goes to the screen named by PARAM2.
bool change_screen(MenuButton& button, int parameter);

// Cancels: the configuration and the profiles are read again.
bool menus_Back(MenuButton& button, int parameter);
bool menus_BackNR(MenuButton& button, int parameter);
bool menus_accept(MenuButton& button, int parameter);

// Parameter 1 shows the parting screen, and 2 ends the program.
bool menus_exit(MenuButton& button, int parameter);

bool update_game(MenuButton& button, int parameter);

// Runs the updater and waits for it, unless it is running already.
void frontend_RunUpdater();
