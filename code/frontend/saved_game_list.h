#pragma once

// The list of saved games, newest first. Its row buttons are a group, and carry their row's number as their value.

#include "frontend/mnulib/primitives.h"

// Also fills in the line that names the current pilot. The item's data is the base name of the row buttons, if any.
void initloadgame(const MenuScreenItem& item);

bool loadgame_slct(MenuButton& button, int parameter);
bool loadgame_del(MenuButton& button, int parameter);
bool loadgame_play(MenuButton& button, int parameter);
