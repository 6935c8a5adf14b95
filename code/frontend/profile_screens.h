#pragma once

// The screen on which a profile is picked, renamed or reset, and its statistics are shown.

#include "frontend/mnulib/primitives.h"

// Attaches the buffers of the statistics texts.
void profile_BindStatisticsTexts();

void initChangePlayer(const MenuScreenItem& item);

bool change_player(MenuButton& button, int parameter);
bool rename_player(MenuButton& button, int parameter);
bool delete_player(MenuButton& button, int parameter);
bool player_toggle_mode(MenuButton& button, int parameter);
bool player_change_camp(MenuButton& button, int parameter);
