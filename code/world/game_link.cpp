/*
 * Holds the one shared table of game calls, empty until start-up.
 */
#include "world/game_link.h"

GameLink gamelink_Calls;
