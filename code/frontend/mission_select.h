#pragma once

// The screens that list missions, show their briefings and start a single-player game.

#include "frontend/mnulib/primitives.h"

void initcampaign(const MenuScreenItem& item);
void initarchive(const MenuScreenItem& item);
void uninitnewgame(const MenuScreenItem& item);

int newgame_scroll(MenuScrollbar& scrollbar, int position);
int briefing_scroll(MenuScrollbar& scrollbar, int position);

bool newgame_SelMisson(MenuButton& button, int parameter);
bool newgame_HoverOut(MenuButton& button, int parameter);
bool newgame_Start(MenuButton& button, int parameter);
bool QuickHoverIn(MenuButton& button, int parameter);
bool QuickHoverOut(MenuButton& button, int parameter);
bool newgame_ScrollList(MenuButton& button, int parameter);
bool briefing_adjust(MenuButton& button, int parameter);
bool hostgame_diff(MenuButton& button, int parameter);
