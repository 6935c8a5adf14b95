/*
 * Holds the single storage for main_State and sys_Block, starting from their defaults.
 */
#include "core/settings/program.h"

MainState main_State;
SysBlock sys_Block;
