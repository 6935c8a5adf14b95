/*
 * Defines the one shared set of player options, which starts from its defaults.
 */
#include "world/player_options.h"

PlayerInfo profile_Options;
