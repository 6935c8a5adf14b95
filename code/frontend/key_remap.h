#pragma once

// The default key bindings, and the screen on which the player changes their own.

#include "frontend/mnulib/primitives.h"
#include "frontend/profiles.h"

extern KeyBindings keys_Defaults;

// From "def_keys.bin", or else from the command table.
void keys_LoadDefaults();

// The command table's remappable rows, in their order: the defaults when there is no "def_keys.bin".
KeyBindings keys_TableDefaults();

// The record of one row of the command table, with the row's own inputs.
KeyBinding keys_BindingOf(int row);

// Writes the current profile's bindings into the command table.
void keys_ApplyBindings();

// Lets the list show the bindings as they are now.
void keys_RefreshList();

// The item's data is the base name of the rows' buttons, and of the texts that name their actions.
void initkeyremap(const MenuScreenItem& item);

void pumpctrlremap();

int keylist_scroll(MenuScrollbar& scrollbar, int position);
int Maplist_scroll(MenuScrollbar& scrollbar, int position);

bool select_control(MenuButton& button, int parameter);

// Waits for a new input for the button's row. The parameter says of which kind.
bool Input_remap(MenuButton& button, int parameter);

bool keylist_Step(MenuButton& button, int parameter);
bool Key_default(MenuButton& button, int parameter);
bool maplist_Step(MenuButton& button, int parameter);
