#pragma once

// The default key bindings, and the screen on which the player changes their own.

#include "frontend/mnulib/primitives.h"
#include "frontend/profiles.h"

extern KeyBindings keys_Defaults;

void keys_LoadDefaults();

// Writes the current profile's bindings into the command table.
void keys_ApplyBindings();

void initkeyremap(const MenuScreenItem& item);

void pumpctrlremap();

int keylist_scroll(MenuScrollbar& scrollbar, int position);
int Maplist_scroll(MenuScrollbar& scrollbar, int position);

bool select_control(MenuButton& button, int parameter);
bool Input_remap(MenuButton& button, int parameter);
bool keylist_Step(MenuButton& button, int parameter);
bool Key_default(MenuButton& button, int parameter);
bool maplist_Step(MenuButton& button, int parameter);
