#pragma once

// The screens on which a multiplayer game is hosted or joined. What they change is part of the configuration.

#include "frontend/mnulib/primitives.h"
#include "world/session.h"

// Searching and joining.

void initmp(const MenuScreenItem& item);
void uninitmp(const MenuScreenItem& item);
void pumpmpgamesearch();

int joingame_scroll(MenuScrollbar& scrollbar, int position);

bool connecttype(MenuButton& button, int parameter);
bool searchgames(MenuButton& button, int parameter);
bool joingame_slct(MenuButton& button, int parameter);
bool mp_joingame(MenuButton& button, int parameter);
bool mp_JoinSelectedSession(MenuButton& button, int parameter);
bool select_team(MenuButton& button, int parameter);
bool textentry(MenuButton& button, int parameter);

// Makes the coming game one that this process joins. Its passwords are asked for when they are needed.
void mp_ChooseJoining(NetworkMode mode);

// Hosting.

void inithostgame(const MenuScreenItem& item);

bool starthosting(MenuButton& button, int parameter);
bool hostgame_SelMisson(MenuButton& button, int parameter);
bool hostgame_ScrollList(MenuButton& button, int parameter);
bool hostgame_OptionTab(MenuButton& button, int parameter);
bool hostgame_inc_players(MenuButton& button, int parameter);
bool hostsrvplay(MenuButton& button, int parameter);
bool hostslcttype(MenuButton& button, int parameter);
bool set_delay(MenuButton& button, int parameter);
bool set_replay(MenuButton& button, int parameter);

// The parameter names the setting. A switch repeats it as its PARAM1, and a stepper has its step there.
bool hostgame_ChangeSetting(MenuButton& button, int parameter);

// What the screens share.

constexpr int kMultiplayerListButtons = 5;

// A step past either end leads to the other.
constexpr int mp_Wrapped(int value, int lowest, int highest)
{
    return value < lowest ? highest : value > highest ? lowest : value;
}

// An enabled button keeps whatever state the mouse has given it.
void mp_EnableButton(MenuButton& button, bool enabled);

// For the button of the row that lies PARAM1 below the list's top. True when that row is the selected one.
bool mp_UpdateRowButton(MenuButton& button, int parameter);

std::string mp_GameTypeName(GameType type);
