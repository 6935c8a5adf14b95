/*
 * Defines the local player's state, which starts without an object.
 */
#include "world/local_player.h"

LocalPlayer player_State;
