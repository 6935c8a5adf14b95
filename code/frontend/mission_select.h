#pragma once

// The screens that list missions, show their briefings and start a single-player game.

#include "frontend/mnulib/primitives.h"

// Fills the front end's list with the missions that can be hosted.
void frontend_BuildMultiplayerMissionList();

// The item's data is the base name of the row buttons.
void initcampaign(const MenuScreenItem& item);
void initarchive(const MenuScreenItem& item);
void uninitnewgame(const MenuScreenItem& item);

int newgame_scroll(MenuScrollbar& scrollbar, int position);
int briefing_scroll(MenuScrollbar& scrollbar, int position);

// PARAM1 is the row's offset from the top one, and PARAM2 names the text that shows the briefing.
bool newgame_SelMisson(MenuButton& button, int parameter);
bool newgame_HoverOut(MenuButton& button, int parameter);

// With two different parameters it starts the selected mission. Otherwise it is a quick start of the one in PARAM1.
bool newgame_Start(MenuButton& button, int parameter);

bool QuickHoverIn(MenuButton& button, int parameter);
bool QuickHoverOut(MenuButton& button, int parameter);
bool newgame_ScrollList(MenuButton& button, int parameter);
bool briefing_adjust(MenuButton& button, int parameter);
bool hostgame_diff(MenuButton& button, int parameter);
