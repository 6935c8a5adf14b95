/*
 * Defines the shared mission state, which starts with its header's defaults.
 */
#include "world/play_state.h"

GameLoopState gameloop_State;
