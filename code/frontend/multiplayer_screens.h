#pragma once

// The screens on which a multiplayer game is hosted or joined.

#include "frontend/mnulib/primitives.h"

void initmp(const MenuScreenItem& item);
void uninitmp(const MenuScreenItem& item);
void inithostgame(const MenuScreenItem& item);

void pumpmpgamesearch();

int joingame_scroll(MenuScrollbar& scrollbar, int position);

bool mp_joingame(MenuButton& button, int parameter);
bool select_team(MenuButton& button, int parameter);
bool connecttype(MenuButton& button, int parameter);
bool searchgames(MenuButton& button, int parameter);
bool joingame_slct(MenuButton& button, int parameter);
bool starthosting(MenuButton& button, int parameter);
bool hostgame_SelMisson(MenuButton& button, int parameter);
bool set_delay(MenuButton& button, int parameter);
bool set_replay(MenuButton& button, int parameter);
bool hostgame_OptionTab(MenuButton& button, int parameter);
bool hostgame_inc_players(MenuButton& button, int parameter);
bool hostgame_ChangeSetting(MenuButton& button, int parameter);
bool hostsrvplay(MenuButton& button, int parameter);
bool hostslcttype(MenuButton& button, int parameter);
bool hostgame_ScrollList(MenuButton& button, int parameter);
bool textentry(MenuButton& button, int parameter);
